/*
 * Loads ImGui's dark colours first, since that call fills the colour table and would undo the
 * overrides set after it; needs a current ImGui context.
 */
#include "gui/style.hpp"

#include <imgui.h>

void apply_style() {
    ImGuiStyle& style = ImGui::GetStyle();
    ImGui::StyleColorsDark(&style);
    style.WindowRounding = 8.0f;
    const ImVec4 still = ImGui::ColorConvertU32ToFloat4(IM_COL32(25, 25, 30, 255));
    const ImVec4 at_rest = ImGui::ColorConvertU32ToFloat4(IM_COL32(45, 45, 50, 255));
    style.Colors[ImGuiCol_WindowBg] = still;
    style.Colors[ImGuiCol_PopupBg] = still;
    style.Colors[ImGuiCol_FrameBg] = at_rest;
    style.Colors[ImGuiCol_Button] = at_rest;
    style.Colors[ImGuiCol_Header] = at_rest;
}
