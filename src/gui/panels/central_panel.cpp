/*
 * Sets three equal columns side by side in one fixed panel, sized to what the main viewport leaves
 * between the two margins. Each column is an ImGui group filled by a draw function that receives
 * its width.
 */
#include "gui/panels/central_panel.hpp"

#include <imgui.h>

#include "app/radio_app.hpp"
#include "gui/layout_metrics.hpp"
#include "gui/panels/columns.hpp"
#include "gui/panels/fixed_panel.hpp"
#include "gui/widgets/layout.hpp"

namespace {

void column_separator() {
    ImGui::SameLine();
    vertical_rule();
    ImGui::SameLine();
}

template <typename Draw>
void column(float width, Draw draw) {
    ImGui::BeginGroup();
    {
        // The inner block ends the life of this edge before the group closes, so it never reaches
        // into the next column.
        ContentEdge edge(ImGui::GetCursorScreenPos().x + width);
        // An empty item of full width keeps the group this wide even when its contents are
        // narrower, so the next column does not shift left.
        ImGui::Dummy(ImVec2(width, 0.0f));
        draw(width);
    }
    ImGui::EndGroup();
}

}  // namespace

void draw_central_panel(RadioApp& app, ViewState& view, UtcTime utc, float top, float bottom) {
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    // The whole set of columns scrolls when taller than the window.
    begin_fixed_panel("##central", ImVec2(viewport->WorkPos.x, viewport->WorkPos.y + top),
                      ImVec2(viewport->WorkSize.x, viewport->WorkSize.y - top - bottom),
                      ImVec2(kCentralPadding, kCentralPadding), IM_COL32(15, 15, 20, 255));

    // 52 points are set aside before the division: 1252 available gives columns of 400.
    const float width = (ImGui::GetContentRegionAvail().x - 48.0f - 4.0f) / 3.0f;
    column(width, [&](float w) { draw_vfo_column(app, view, w); });
    column_separator();
    column(width, [&](float w) { draw_reception_column(app, view, w); });
    column_separator();
    column(width, [&](float w) { draw_station_column(app, view, w, utc); });

    end_fixed_panel();
}
