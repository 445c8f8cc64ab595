/*
 * Paints a lamp centred in a fixed 12-point item, with a faint halo while lit.
 */
#include "gui/widgets/led_indicator.hpp"

#include <imgui.h>

void led_indicator(bool lit) {
    const ImU32 green = IM_COL32(0, 230, 118, 255);
    ImGui::Dummy(ImVec2(12.0f, 12.0f));
    const ImVec2 min = ImGui::GetItemRectMin(), max = ImGui::GetItemRectMax();
    const ImVec2 c((min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f);
    ImDrawList* draw = ImGui::GetWindowDrawList();
    // The halo is 11 points across and fits the item, so switching the lamp moves nothing.
    if (lit) draw->AddCircleFilled(c, 5.5f, IM_COL32(0, 230, 118, 40));
    draw->AddCircleFilled(c, 3.5f, lit ? green : IM_COL32(80, 80, 85, 255));
    draw->AddCircle(c, 3.5f, IM_COL32(30, 30, 35, 255), 0, 1.0f);
}
