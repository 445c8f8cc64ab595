#pragma once
// The operating frequency over the scope's trace: a red line, with the passband of the mode and
// filter as a light band beside it or around it.
#include <imgui.h>

struct RadioState;
struct ScopeSweep;

// [min, max) shows `sweep`'s frequencies from left to right.
void draw_dial_marker(ImDrawList* draw, ImVec2 min, ImVec2 max, const ScopeSweep& sweep, const RadioState& radio);
