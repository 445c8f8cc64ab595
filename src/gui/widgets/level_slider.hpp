#pragma once
// A horizontal level slider on the radio's 0-255 scale, shown as a percentage, as wide as the
// room left.
#include <imgui.h>

#include <cstdint>

// The percentage shown for a level: 128 shows 50.
int level_percent(std::uint8_t value);
// The level under a pointer at `x` on a track from `left`, `width` wide (clamped to the ends).
std::uint8_t level_at(float x, float left, float width);

// True when the value changed in this frame.
bool level_slider(const char* caption, std::uint8_t& value, ImU32 colour);
