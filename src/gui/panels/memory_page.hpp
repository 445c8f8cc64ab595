#pragma once
// The "MEM." page of the station column: every memory by category, recalled with one click.
#include <cstdint>
#include <string>

class RadioApp;

void draw_memory_page(RadioApp& app);

// The identity of a memory's row on the page (tests find the row by it).
std::string memory_page_row_id(std::int32_t id);
