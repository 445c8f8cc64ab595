#include "gui/panels/status_bar.hpp"

#include <imgui.h>

#include "app/radio_app.hpp"
#include "gui/layout_metrics.hpp"
#include "gui/widgets/text.hpp"

float draw_status_bar(const RadioApp& app) {
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    const float height = ImGui::GetTextLineHeight() + 2.0f * kStatusBarPadding;
    ImGui::SetNextWindowPos(ImVec2(viewport->WorkPos.x, viewport->WorkPos.y + viewport->WorkSize.y - height));
    ImGui::SetNextWindowSize(ImVec2(viewport->WorkSize.x, height));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(kTopBarPadding, kStatusBarPadding));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 0.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
    ImGui::PushStyleColor(ImGuiCol_WindowBg, IM_COL32(20, 20, 25, 255));
    ImGui::Begin("##status_bar", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                     ImGuiWindowFlags_NoBringToFrontOnFocus | ImGuiWindowFlags_NoScrollWithMouse);
    coloured_text(app.status_text, IM_COL32(180, 180, 185, 255));
    ImGui::End();
    ImGui::PopStyleColor();
    ImGui::PopStyleVar(3);
    return height;
}
