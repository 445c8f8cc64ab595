/*
 * Shows a 0 to 255 value as a percentage and a filled track, and writes the pointer's position
 * back into the caller's variable while the track is held. Input is handled before the track is
 * painted, so the bar and thumb show the new value in the same frame.
 */
#include "gui/widgets/level_slider.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "gui/widgets/caption_line.hpp"
#include "gui/widgets/layout.hpp"

int level_percent(std::uint8_t value) {
    return static_cast<int>(std::round(static_cast<float>(value) / 255.0f * 100.0f));
}

std::uint8_t level_at(float x, float left, float width) {
    // Dragging past either end holds at 0 or 255, which also keeps the cast in range. With left
    // 100 and width 200, x = 150 gives 0.25, then 63.75, stored as 64.
    const float share = std::clamp((x - left) / width, 0.0f, 1.0f);
    return static_cast<std::uint8_t>(std::round(share * 255.0f));
}

bool level_slider(const char* caption, std::uint8_t& value, ImU32 colour) {
    ImDrawList* draw = ImGui::GetWindowDrawList();
    const float width = ImGui::GetContentRegionAvail().x;
    caption_line(caption, std::to_string(level_percent(value)) + " %", colour, width);
    vertical_space(2.0f);

    // Track: a click jumps to the pointer, a drag follows it.
    ImGui::InvisibleButton(caption, ImVec2(width, 14.0f));
    const ImVec2 r_min = ImGui::GetItemRectMin(), r_max = ImGui::GetItemRectMax();
    const float r_width = r_max.x - r_min.x;
    bool changed = false;
    // The track stays active until release, even with the pointer outside it. ImGui reports a
    // missing pointer as a huge negative position, which would otherwise set the level to 0.
    if (ImGui::IsItemActive() && ImGui::IsMousePosValid()) {
        const std::uint8_t next = level_at(ImGui::GetIO().MousePos.x, r_min.x, r_width);
        // Compared before the assignment, so holding the pointer still reports no change.
        changed = next != value;
        value = next;
    }

    draw->AddRectFilled(r_min, r_max, IM_COL32(15, 15, 18, 255), 3.0f);
    draw->AddRect(r_min, r_max, IM_COL32(45, 45, 50, 255), 3.0f, 0, 1.0f);
    const float fill = value / 255.0f * r_width;
    if (fill > 0.0f) {
        draw->AddRectFilled(r_min, ImVec2(r_min.x + fill, r_max.y), colour, 3.0f);
        draw->AddRectFilled(r_min, ImVec2(r_min.x + fill, r_min.y + 4.0f), IM_COL32(255, 255, 255, 30), 1.0f);
    }
    const float x = r_min.x + fill;
    // The thumb may stand out 2 points past each end: at value 0 it runs from 2 left of the track
    // to 4 inside it.
    const ImVec2 thumb_min(std::max(x - 4.0f, r_min.x - 2.0f), r_min.y - 2.0f);
    const ImVec2 thumb_max(std::min(x + 4.0f, r_max.x + 2.0f), r_max.y + 2.0f);
    draw->AddRectFilled(thumb_min, thumb_max, IM_COL32(180, 180, 185, 255), 2.0f);
    draw->AddRect(thumb_min, thumb_max, IM_COL32(50, 50, 55, 255), 2.0f, 0, 1.0f);
    draw->AddLine(ImVec2(x, r_min.y - 1.0f), ImVec2(x, r_max.y + 1.0f), IM_COL32(30, 30, 35, 255), 1.5f);
    // Drawing adds no items, so these queries still refer to the track's button.
    if (ImGui::IsItemHovered() || ImGui::IsItemActive())
        draw->AddRect(r_min, r_max, IM_COL32_WHITE, 3.0f, 0, 1.0f);
    return changed;
}
