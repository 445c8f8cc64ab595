#pragma once
// The header line of the meters and level sliders: a caption at the left and a reading flush
// right, both in the 11-point font.
#include <imgui.h>

#include <string_view>

void caption_line(std::string_view caption, std::string_view reading, ImU32 reading_colour, float width);
