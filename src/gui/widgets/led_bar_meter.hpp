#pragma once
// A front-panel meter: caption and reading on one line, then a bar of 24 lamps lit in proportion
// to the reading, as wide as the room left.
#include <imgui.h>

#include <cstdint>

#include "gui/widgets/meter_scale.hpp"

void led_bar_meter(const char* caption, std::uint8_t reading, float full_scale, ImU32 value_colour, MeterText text);

ImU32 to_colour(Rgb rgb);
