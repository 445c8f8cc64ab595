#include "gui/panels/central_panel.hpp"

#include <imgui.h>
#include <imgui_internal.h>

#include "app/radio_app.hpp"
#include "gui/layout_metrics.hpp"
#include "gui/panels/columns.hpp"

namespace {

void column_separator() {
    ImGui::SameLine();
    ImGui::SeparatorEx(ImGuiSeparatorFlags_Vertical);
    ImGui::SameLine();
}

template <typename Draw>
void column(float width, Draw draw) {
    ImGui::BeginGroup();
    ImGui::Dummy(ImVec2(width, 0.0f));
    draw(width);
    ImGui::EndGroup();
}

}  // namespace

void draw_central_panel(RadioApp& app, UtcTime utc, float top, float bottom) {
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    ImGui::SetNextWindowPos(ImVec2(viewport->WorkPos.x, viewport->WorkPos.y + top));
    ImGui::SetNextWindowSize(ImVec2(viewport->WorkSize.x, viewport->WorkSize.y - top - bottom));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(kCentralPadding, kCentralPadding));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 0.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
    ImGui::PushStyleColor(ImGuiCol_WindowBg, IM_COL32(15, 15, 20, 255));
    ImGui::Begin("##central", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                     ImGuiWindowFlags_NoBringToFrontOnFocus);
    ImGui::PopStyleVar(3);

    const float width = (ImGui::GetContentRegionAvail().x - 48.0f - 4.0f) / 3.0f;
    column(width, [&](float w) { draw_vfo_column(app, w); });
    column_separator();
    column(width, [&](float w) { draw_reception_column(app, w); });
    column_separator();
    column(width, [&](float w) { draw_station_column(app, w, utc); });

    ImGui::End();
    ImGui::PopStyleColor();
}
