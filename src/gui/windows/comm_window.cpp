#include "gui/windows/comm_window.hpp"

#include <imgui.h>

#include <array>
#include <string>

#include "app/radio_app.hpp"
#include "gui/fonts/display_text.hpp"
#include "gui/widgets/text.hpp"
#include "gui/widgets/text_field.hpp"

namespace {

constexpr std::array<std::uint32_t, 6> kSpeeds = {4800, 9600, 19200, 38400, 57600, 115200};

void port_row(RadioApp& app) {
    text("Port Série :");
    ImGui::SameLine();
    ImGui::SetNextItemWidth(150.0f);
    if (ImGui::BeginCombo("##port_cb", to_display(app.port_name).c_str())) {
        if (app.available_ports.empty()) text("Aucun port détecté.");
        for (const std::string& port : app.available_ports) {
            if (ImGui::Selectable(to_display(port).c_str(), port == app.port_name)) app.port_name = port;
        }
        ImGui::EndCombo();
    }
    ImGui::SameLine();
    if (text_button("Rafraîchir")) app.refresh_ports();
}

void speed_row(RadioApp& app) {
    text("Baud Rate :");
    ImGui::SameLine();
    ImGui::SetNextItemWidth(150.0f);
    if (ImGui::BeginCombo("##baud_cb", std::to_string(app.baud_rate).c_str())) {
        for (std::uint32_t speed : kSpeeds) {
            if (ImGui::Selectable(std::to_string(speed).c_str(), speed == app.baud_rate)) app.baud_rate = speed;
        }
        ImGui::EndCombo();
    }
}

}  // namespace

void draw_comm_content(RadioApp& app) {
    ImGui::BeginDisabled(app.connected);
    port_row(app);
    ImGui::Dummy(ImVec2(0.0f, 5.0f));
    text("Port Manuel :");
    ImGui::SameLine();
    ImGui::SetNextItemWidth(150.0f);
    text_field("##port_manual", app.port_name);
    ImGui::Dummy(ImVec2(0.0f, 10.0f));
    speed_row(app);
    ImGui::EndDisabled();

    if (app.connected) {
        ImGui::Dummy(ImVec2(0.0f, 10.0f));
        coloured_text("Veuillez vous déconnecter pour modifier ces paramètres.", IM_COL32(255, 150, 0, 255));
    }
}
