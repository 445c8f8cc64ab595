#include "gui/windows/comm_window.hpp"

#include <imgui.h>

#include <array>
#include <string>

#include "app/cw_keying.hpp"
#include "app/operator_actions.hpp"
#include "app/port_choice.hpp"
#include "app/radio_app.hpp"
#include "app/rig_control.hpp"
#include "app/web_remote.hpp"
#include "gui/fonts/display_text.hpp"
#include "gui/widgets/qr_code_view.hpp"
#include "gui/widgets/text.hpp"
#include "gui/widgets/text_field.hpp"

namespace {

constexpr std::array<std::uint32_t, 6> kSpeeds = {4800, 9600, 19200, 38400, 57600, 115200};
constexpr float kListWidth = 150.0f;
// The network server's state: listening, off, or unable to listen.
constexpr ImU32 kListening = IM_COL32(0, 230, 118, 255);
constexpr ImU32 kStopped = IM_COL32(160, 160, 160, 255);
constexpr ImU32 kFailing = IM_COL32(229, 57, 53, 255);

// Writes a drop-down list's closed face where Dear ImGui would, clipped before its arrow.
void paint_list_face(ImVec2 corner, const std::string& face) {
    const ImGuiStyle& style = ImGui::GetStyle();
    const float height = ImGui::GetFrameHeight();
    const ImVec4 clip(corner.x, corner.y, corner.x + kListWidth - height, corner.y + height);
    const std::string shown = to_display(face);
    ImGui::GetWindowDrawList()->AddText(ImGui::GetFont(), ImGui::GetFontSize(),
                                        ImVec2(corner.x + style.FramePadding.x, corner.y + style.FramePadding.y),
                                        ImGui::GetColorU32(ImGuiCol_Text), shown.data(), shown.data() + shown.size(),
                                        0.0f, &clip);
}

// A row's label, level with the control that follows it at the controls' common width.
void row_label(const char* label) {
    ImGui::AlignTextToFramePadding();
    text(label);
    ImGui::SameLine();
    ImGui::SetNextItemWidth(kListWidth);
}

// The port list with a blank face; returns the face's corner so that the name can be written on
// it once the manual field below has taken this frame's typing.
ImVec2 port_row(RadioApp& app) {
    row_label("Port Série :");
    const ImVec2 face_corner = ImGui::GetCursorScreenPos();
    if (ImGui::BeginCombo("##port_cb", nullptr)) {
        if (app.link.available_ports.empty()) text("Aucun port détecté.");
        for (std::size_t i = 0; i < app.link.available_ports.size(); ++i) {
            const std::string& port = app.link.available_ports[i];
            const std::string description = i < app.link.port_descriptions.size() ? app.link.port_descriptions[i] : "";
            if (ImGui::Selectable(to_display(port_label(port, description)).c_str(), port == app.link.port_name))
                app.link.port_name = port;
        }
        ImGui::EndCombo();
    }
    ImGui::SameLine();
    if (text_button("Rafraîchir")) app.refresh_ports();
    return face_corner;
}

void manual_row(RadioApp& app) {
    row_label("Port Manuel :");
    text_field("##port_manual", app.link.port_name);
}

void speed_row(RadioApp& app) {
    row_label("Baud Rate :");
    if (ImGui::BeginCombo("##baud_cb", std::to_string(app.link.baud_rate).c_str())) {
        // A speed restored from the settings that is not in the list shows on the face only.
        for (std::uint32_t speed : kSpeeds) {
            if (ImGui::Selectable(std::to_string(speed).c_str(), speed == app.link.baud_rate)) app.link.baud_rate = speed;
        }
        ImGui::EndCombo();
    }
}

bool checkbox(std::string_view label, bool value) {
    ImGui::Checkbox(to_display(label).c_str(), &value);
    return value;
}

// Reopening the same port by itself after the link is lost; its attempts show in the status.
void reconnect_row(RadioApp& app) {
    if (const bool on = checkbox("Reconnexion automatique", app.link.auto_reconnect); on != app.link.auto_reconnect)
        set_auto_reconnect(app, on);
}

// How long the radio may transmit before the link puts it back to receive, whoever keyed it.
void transmit_limit_row(RadioApp& app) {
    row_label("Délai max. d'émission :");
    const std::uint32_t current = app.transmission.limit_seconds;
    // A limit set outside the list (a few seconds, in tests) shows on the face only.
    if (ImGui::BeginCombo("##tx_timeout_cb", to_display(transmit_limit_text(current)).c_str())) {
        for (const std::uint32_t seconds : kTransmitLimitChoices) {
            if (ImGui::Selectable(to_display(transmit_limit_text(seconds)).c_str(), seconds == current) &&
                seconds != current)
                set_transmit_limit(app, seconds);
        }
        ImGui::EndCombo();
    }
}

// The operator's call sign, which the keyer's memories name as {INDICATIF}.
void callsign_row(RadioApp& app) {
    row_label("Indicatif :");
    text_field("##callsign", app.cw.callsign);
    if (ImGui::IsItemDeactivatedAfterEdit()) callsign_edited(app);
}

// An address or port field; the setting is written, and the server moved, once the edit is left.
void endpoint_row(RadioApp& app, const char* label, const char* id, std::string& value, void (*commit)(RadioApp&)) {
    row_label(label);
    text_field(id, value);
    if (ImGui::IsItemDeactivatedAfterEdit()) commit(app);
}

ImU32 server_colour(bool listening, const std::string& error) {
    return listening ? kListening : error.empty() ? kStopped : kFailing;
}

// The network rig-control server that digital-mode programs and loggers reach through their
// "NET rigctl" radio choice.
void network_section(RadioApp& app) {
    ImGui::Separator();
    text("Contrôle réseau (rigctl)");
    if (const bool on = checkbox("Serveur rigctl actif", app.rig.settings.enabled); on != app.rig.settings.enabled)
        set_rig_control_enabled(app, on);
    endpoint_row(app, "Adresse :", "##rigctl_address", app.rig.settings.address, commit_rig_control_endpoint);
    endpoint_row(app, "Port TCP :", "##rigctl_port", app.rig.settings.port, commit_rig_control_endpoint);
    coloured_text(rig_control_status(app), server_colour(app.rig.server() != nullptr, app.rig.error()));
}

// The page a browser opens to work the radio from elsewhere; off the loopback address its link
// carries the token every request must show.
void browser_section(RadioApp& app) {
    ImGui::Separator();
    text("Accès par navigateur");
    if (const bool on = checkbox("Serveur web actif", app.web.settings.enabled); on != app.web.settings.enabled)
        set_web_remote_enabled(app, on);
    endpoint_row(app, "Adresse :", "##web_address", app.web.settings.address, commit_web_remote_endpoint);
    endpoint_row(app, "Port TCP :", "##web_port", app.web.settings.port, commit_web_remote_endpoint);
    coloured_text(web_remote_status(app), server_colour(app.web.server() != nullptr, app.web.error()));
    const std::string link = web_remote_link(app);
    if (link.empty()) return;
    if (text_button(link)) app.open_in_browser(link);
    // Off this machine the page is for a phone or another computer: its camera reads the address.
    if (app.web.server()->settings().token.empty()) return;
    ImGui::SameLine();
    if (text_button("Nouveau jeton")) renew_web_token(app);
    qr_code_view(link, 3.0f);
}

}  // namespace

void draw_comm_content(RadioApp& app) {
    ImGui::BeginDisabled(app.link.connected);
    const ImVec2 port_face = port_row(app);
    ImGui::Dummy(ImVec2(0.0f, 5.0f));
    manual_row(app);
    paint_list_face(port_face, app.link.port_name);
    ImGui::Dummy(ImVec2(0.0f, 10.0f));
    speed_row(app);
    ImGui::EndDisabled();

    if (app.link.connected) {
        ImGui::Dummy(ImVec2(0.0f, 10.0f));
        coloured_text("Veuillez vous déconnecter pour modifier ces paramètres.", IM_COL32(255, 150, 0, 255));
    }
    ImGui::Dummy(ImVec2(0.0f, 10.0f));
    reconnect_row(app);
    ImGui::Dummy(ImVec2(0.0f, 5.0f));
    transmit_limit_row(app);
    callsign_row(app);
    ImGui::Dummy(ImVec2(0.0f, 10.0f));
    network_section(app);
    ImGui::Dummy(ImVec2(0.0f, 10.0f));
    browser_section(app);
}
