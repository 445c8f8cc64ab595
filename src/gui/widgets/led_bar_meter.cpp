/*
 * Stacks a caption line and a painted bar into one ImGui group, so that the caller can treat the
 * meter as a single item. The scale functions decide how many segments are lit and in which
 * colours; the code here only places them.
 */
#include "gui/widgets/led_bar_meter.hpp"

#include "gui/widgets/caption_line.hpp"
#include "gui/widgets/layout.hpp"

namespace {

constexpr float kBarHeight = 14.0f;
constexpr float kGap = 1.5f;  // between segments and at both ends
constexpr float kInset = 2.0f;

void draw_bar(ImDrawList* draw, ImVec2 min, ImVec2 max, int lit) {
    draw->AddRectFilled(min, max, IM_COL32(18, 18, 22, 255), 4.0f);
    draw->AddRect(min, max, IM_COL32(45, 45, 50, 255), 4.0f, 0, 1.0f);
    // 24 segments have 25 gaps of 1.5, or 37.5 points: a bar 277.5 wide leaves 240, so 10 for each
    // segment. The last one then ends at 276, one gap before the edge.
    const float segment = (max.x - min.x - 2.0f * kGap - (kMeterSegments - 1) * kGap) / kMeterSegments;
    for (int i = 0; i < kMeterSegments; ++i) {
        const float left = min.x + kGap + i * (segment + kGap);
        draw->AddRectFilled(ImVec2(left, min.y + kInset), ImVec2(left + segment, max.y - kInset),
                            to_colour(segment_colour(i, i < lit)), 1.0f);
    }
}

}  // namespace

ImU32 to_colour(Rgb rgb) { return IM_COL32(rgb.r, rgb.g, rgb.b, 255); }

void led_bar_meter(const char* caption, std::uint8_t reading, float full_scale, ImU32 value_colour, MeterText text) {
    const float width = ImGui::GetContentRegionAvail().x;
    ImGui::BeginGroup();
    caption_line(caption, text(reading), value_colour, width);
    vertical_space(2.0f);
    ImGui::Dummy(ImVec2(width, kBarHeight));
    draw_bar(ImGui::GetWindowDrawList(), ImGui::GetItemRectMin(), ImGui::GetItemRectMax(),
             lit_segments(reading, full_scale));
    ImGui::EndGroup();
}
