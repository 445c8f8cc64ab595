/*
 * Spaces the ticks evenly over the rectangle, works out each one's frequency in whole hertz and
 * prints it in MHz below the tick.
 */
#include "gui/widgets/frequency_axis.hpp"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

#include "comm/scope_sweep.hpp"

namespace {

const ImU32 kTick = IM_COL32(60, 60, 70, 255);
const ImU32 kLabel = IM_COL32(170, 170, 170, 255);

// "14.074" (MHz with kHz); a finer "14.0745" on narrow spans.
std::string axis_label(std::int64_t hz, std::int64_t span) {
    char text[24];
    // Over a span of 10,000 Hz the ticks lie 2,500 Hz apart, so 14.0725 needs its fourth decimal.
    if (span <= 20'000) std::snprintf(text, sizeof text, "%.4f", static_cast<double>(hz) / 1e6);
    else std::snprintf(text, sizeof text, "%.3f", static_cast<double>(hz) / 1e6);
    return text;
}

}  // namespace

void draw_frequency_axis(ImDrawList* draw, ImVec2 min, ImVec2 max, const ScopeSweep& sweep) {
    const std::int64_t span = sweep.high_hz - sweep.low_hz;
    constexpr int kTicks = 4;
    for (int t = 0; t <= kTicks; ++t) {
        const float x = min.x + (max.x - min.x) * static_cast<float>(t) / kTicks;
        draw->AddLine(ImVec2(x, min.y), ImVec2(x, min.y + 4.0f), kTick);
        // Multiplies before dividing, so the rounding doesn't add up and the last tick gives
        // exactly high_hz.
        const std::string label = axis_label(sweep.low_hz + span * t / kTicks, span);
        const float w = ImGui::CalcTextSize(label.c_str()).x;
        // Centred on the tick, but pushed inward at the ends: the first label starts at min.x and
        // the last ends at max.x.
        const float at = std::clamp(x - w / 2.0f, min.x, max.x - w);
        draw->AddText(ImVec2(at, min.y + 3.0f), kLabel, label.c_str());
    }
}
