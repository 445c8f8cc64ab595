#pragma once
// The frequencies under the scope's trace: five ticks across, from the sweep's low edge to its
// high edge, each with its frequency in MHz.
#include <imgui.h>

struct ScopeSweep;

void draw_frequency_axis(ImDrawList* draw, ImVec2 min, ImVec2 max, const ScopeSweep& sweep);
