#include "gui/panels/top_bar.hpp"

#include <imgui.h>
#include <imgui_internal.h>

#include <string>

#include "app/radio_app.hpp"
#include "app/scope_actions.hpp"
#include "gui/fonts/display_text.hpp"
#include "gui/layout_metrics.hpp"
#include "gui/panels/fixed_panel.hpp"
#include "gui/widgets/layout.hpp"
#include "gui/widgets/panel_fonts.hpp"
#include "gui/view_state.hpp"
#include "gui/widgets/text.hpp"

namespace {

const ImU32 kOnline = IM_COL32(0, 230, 118, 255);
constexpr float kCompactBarWidth = 1100.0f;
const ImU32 kOffline = IM_COL32(229, 57, 53, 255);

// A vertical rule with 6 points of room in all, as narrow as the bar needs at 950 wide.
void separator() {
    ImGui::SameLine(0.0f, 3.0f);
    vertical_rule();
    ImGui::SameLine(0.0f, 3.0f);
}

void toggle_button(const char* label, bool& flag) {
    if (text_button(label)) flag = !flag;
    separator();
}

// A 14 x 14 lamp, centred on the height of the bar's buttons.
void connection_lamp(bool connected) {
    ImGui::Dummy(ImVec2(14.0f, ImGui::GetFrameHeight()));
    const ImVec2 min = ImGui::GetItemRectMin(), max = ImGui::GetItemRectMax();
    const ImVec2 c((min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f);
    const ImU32 colour = connected ? kOnline : kOffline;
    ImDrawList* draw = ImGui::GetWindowDrawList();
    draw->AddCircleFilled(c, 6.5f, (colour & ~IM_COL32_A_MASK) | IM_COL32(0, 0, 0, 40));
    draw->AddCircleFilled(c, 4.0f, colour);
    draw->AddCircle(c, 4.0f, IM_COL32(30, 30, 35, 255), 0, 1.0f);
}

std::string status_label(const RadioApp& app) {
    if (app.link.connected)
        return "ONLINE (" + app.link.port_name + " @ " + std::to_string(app.link.baud_rate) + " bauds)";
    return "OFFLINE (Prêt sur " + app.link.port_name + ")";
}

const char* link_button_label(const RadioApp& app) {
    return app.link.connected ? " Déconnecter " : " Connecter le Transceiver ";
}

float button_width(const std::string& shown) {
    return ImGui::CalcTextSize(shown.c_str()).x + 2.0f * ImGui::GetStyle().FramePadding.x;
}

// The status label in the room left before the link button; on a narrow window it ends in "…"
// rather than pushing the button out of sight.
void status_text_before(const RadioApp& app, float reserved) {
    ImGui::PushFont(panel_fonts().bold);
    const std::string shown = to_display(status_label(app));
    const float room = ImGui::GetWindowContentRegionMax().x - ImGui::GetCursorPosX() - reserved;
    const float width = std::max(0.0f, std::min(ImGui::CalcTextSize(shown.c_str()).x, room));
    const ImVec2 min = ImGui::GetCursorScreenPos();
    const ImVec2 max(min.x + width, min.y + ImGui::GetTextLineHeight());
    ImGui::ItemSize(ImVec2(width, ImGui::GetTextLineHeight()), ImGui::GetStyle().FramePadding.y);
    ImGui::PushStyleColor(ImGuiCol_Text, app.link.connected ? IM_COL32(0, 255, 0, 255) : IM_COL32(220, 220, 220, 255));
    ImGui::RenderTextEllipsis(ImGui::GetWindowDrawList(), min, max, max.x, max.x, shown.c_str(), nullptr, nullptr);
    ImGui::PopStyleColor();
    ImGui::PopFont();
}

// The connect or disconnect button, flush with the right end of the bar.
void link_button(RadioApp& app, ViewState& view, const std::string& shown) {
    ImGui::SameLine();
    const float right = ImGui::GetWindowContentRegionMax().x;
    ImGui::SetCursorPosX(std::max(ImGui::GetCursorPosX(), right - button_width(shown)));
    if (ImGui::Button(shown.c_str())) {
        if (app.link.connected)
            app.disconnect();
        else if (app.connect())
            view.show_comm_window = false;  // its work is done
    }
}

}  // namespace

float draw_top_bar(RadioApp& app, ViewState& view) {
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    const float height = ImGui::GetFrameHeight() + 2.0f * kTopBarPadding;
    begin_fixed_panel("##top_bar", viewport->WorkPos, ImVec2(viewport->WorkSize.x, height),
                      ImVec2(kTopBarPadding, kTopBarPadding), IM_COL32(20, 20, 25, 255),
                      ImGuiWindowFlags_NoScrollWithMouse);

    // Below its first width the window's buttons close up, so that the link button stays in reach.
    const bool compact = viewport->WorkSize.x < kCompactBarWidth;
    if (compact) ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(3.0f, ImGui::GetStyle().FramePadding.y));
    toggle_button("Configuration COM", view.show_comm_window);
    toggle_button("Gérer les Mémoires", view.show_memory_window);
    toggle_button("Réglages Gains", view.show_gains_window);
    toggle_button("Import/Export CSV", view.show_csv_window);
    toggle_button("Mini-Wiki / Info", view.show_wiki_window);
    bool scope_open = app.scope.open;
    toggle_button("Spectre", scope_open);
    if (scope_open != app.scope.open) show_scope(app, scope_open);
    toggle_button("Manip. CW", view.show_cw_window);
    if (compact) ImGui::PopStyleVar();

    // The version gives way first on a narrow window (the help window's title has it too): the
    // lamp and the link button must stay in reach.
    const std::string link_label = to_display(link_button_label(app));
    const std::string version = std::string("v") + kVersion;
    const float after_version = 14.0f + 2.0f + button_width(link_label) + 2.0f * ImGui::GetStyle().ItemSpacing.x;
    if (ImGui::GetContentRegionAvail().x >= ImGui::CalcTextSize(version.c_str()).x + 6.0f + after_version) {
        ImGui::AlignTextToFramePadding();
        coloured_text(version, IM_COL32(96, 96, 96, 255));
        separator();
    }

    connection_lamp(app.link.connected);
    ImGui::SameLine(0.0f, 2.0f);
    status_text_before(app, button_width(link_label) + ImGui::GetStyle().ItemSpacing.x);
    link_button(app, view, link_label);

    end_fixed_panel();
    return height;
}
