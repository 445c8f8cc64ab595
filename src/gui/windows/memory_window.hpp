#pragma once
// The memory manager: a form to add or edit a memory, and every memory in collapsible sections
// by category, with recall, edit and delete per row.
#include <cstdint>
#include <string>

class RadioApp;
enum class SectionRequest : std::uint8_t;

// `sections` is the expand or collapse the operator asked for; it acts in one frame only.
void draw_memory_content(RadioApp& app, SectionRequest& sections);

// Identities of a memory's row and of its two buttons in the list (tests find them by these).
std::string memory_row_id(std::int32_t id);
std::string edit_button_label(std::int32_t id);
std::string delete_button_label(std::int32_t id);
