/*
 * Draws three buttons of equal width that swap the VFOs, make them equal or toggle split; only the
 * last lights up, following the radio state.
 */
#include <imgui.h>

#include "app/operator_actions.hpp"
#include "app/radio_app.hpp"
#include "gui/panels/vfo_controls.hpp"
#include "gui/widgets/console_button.hpp"

void draw_vfo_row(RadioApp& app) {
    constexpr float kSpacing = 6.0f;
    // Two gaps separate three buttons: 312 available gives (312 - 12) / 3 = 100 each.
    const float width = (ImGui::GetContentRegionAvail().x - 2.0f * kSpacing) / 3.0f;
    if (console_button("A / B", false, 0, width, 22.0f)) swap_vfo(app);
    ImGui::SameLine(0.0f, kSpacing);
    if (console_button("A = B", false, 0, width, 22.0f)) equalize_vfo(app);
    ImGui::SameLine(0.0f, kSpacing);
    if (console_button("SPLIT", app.state.split_active, IM_COL32(229, 57, 53, 255), width, 22.0f)) toggle_split(app);
}
