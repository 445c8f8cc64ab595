/*
 * Draws the status text in a fixed panel across the bottom of the viewport's work area. The height
 * is one text line plus padding above and below; it places the panel's top and is returned to the
 * caller.
 */
#include "gui/panels/status_bar.hpp"

#include <imgui.h>

#include "gui/layout_metrics.hpp"
#include "gui/panels/fixed_panel.hpp"
#include "gui/widgets/text.hpp"

float draw_status_bar(std::string_view status_text) {
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    const float height = ImGui::GetTextLineHeight() + 2.0f * kStatusBarPadding;
    begin_fixed_panel("##status_bar",
                      ImVec2(viewport->WorkPos.x, viewport->WorkPos.y + viewport->WorkSize.y - height),
                      ImVec2(viewport->WorkSize.x, height), ImVec2(kTopBarPadding, kStatusBarPadding),
                      IM_COL32(20, 20, 25, 255), ImGuiWindowFlags_NoScrollWithMouse);
    coloured_text(status_text, IM_COL32(180, 180, 185, 255));
    end_fixed_panel();
    return height;
}
