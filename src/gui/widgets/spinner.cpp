/*
 * Reserves a square and strokes an arc of 4 radians in it, whose start angle follows the clock at
 * 6 radians a second, about one turn a second, so it needs no state.
 */
#include "gui/widgets/spinner.hpp"

#include <imgui.h>

void spinner(float size) {
    ImGui::Dummy(ImVec2(size, size));
    const ImVec2 min = ImGui::GetItemRectMin();
    const ImVec2 centre(min.x + size * 0.5f, min.y + size * 0.5f);
    const float start = static_cast<float>(ImGui::GetTime()) * 6.0f;
    ImDrawList* draw = ImGui::GetWindowDrawList();
    draw->PathArcTo(centre, size * 0.5f - 2.0f, start, start + 4.0f, 24);
    draw->PathStroke(ImGui::GetColorU32(ImGuiCol_Text), 0, 2.0f);
}
