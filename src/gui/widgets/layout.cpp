/*
 * Works on ImGui's layout cursor and the current window's content edge, so each helper acts on
 * whichever window is being filled when it is called.
 */
#include "gui/widgets/layout.hpp"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>

ContentEdge::ContentEdge(float right) {
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    saved_ = window->ContentRegionRect.Max.x;
    window->ContentRegionRect.Max.x = right;
}

// Must run while the window narrowed by the constructor is current again, or another window would
// get the saved edge.
ContentEdge::~ContentEdge() { ImGui::GetCurrentWindow()->ContentRegionRect.Max.x = saved_; }

void centre_next_item(float width) {
    const float room = ImGui::GetContentRegionAvail().x;
    // An item wider than the room stays at the left instead of moving back past it.
    ImGui::SetCursorPosX(ImGui::GetCursorPosX() + std::max(0.0f, (room - width) * 0.5f));
}

void vertical_space(float points) {
    // ImGui has already added its item spacing: if that is 4, asking for 2 moves the cursor up by
    // 2.
    ImGui::SetCursorPosY(ImGui::GetCursorPosY() + points - ImGui::GetStyle().ItemSpacing.y);
}

void horizontal_rule(float spacing) {
    const float width = ImGui::GetContentRegionAvail().x;
    ImGui::Dummy(ImVec2(width, spacing));
    const ImVec2 min = ImGui::GetItemRectMin();
    const float y = min.y + spacing * 0.5f;
    ImGui::GetWindowDrawList()->AddLine(ImVec2(min.x, y), ImVec2(min.x + width, y),
                                        ImGui::GetColorU32(ImGuiCol_Separator));
}

void vertical_rule() {
    const ImVec2 min = ImGui::GetCursorScreenPos();
    // Read before the Dummy below becomes the last item.
    const float height = ImGui::GetItemRectSize().y;
    ImGui::Dummy(ImVec2(0.0f, height));
    ImGui::GetWindowDrawList()->AddRectFilled(min, ImVec2(min.x + 1.0f, min.y + height),
                                              ImGui::GetColorU32(ImGuiCol_Separator));
}
