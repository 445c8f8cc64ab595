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
constexpr float kListWidth = 150.0f;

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
        if (app.available_ports.empty()) text("Aucun port détecté.");
        for (const std::string& port : app.available_ports) {
            if (ImGui::Selectable(to_display(port).c_str(), port == app.port_name)) app.port_name = port;
        }
        ImGui::EndCombo();
    }
    ImGui::SameLine();
    if (text_button("Rafraîchir")) app.refresh_ports();
    return face_corner;
}

void manual_row(RadioApp& app) {
    row_label("Port Manuel :");
    text_field("##port_manual", app.port_name);
}

void speed_row(RadioApp& app) {
    row_label("Baud Rate :");
    if (ImGui::BeginCombo("##baud_cb", std::to_string(app.baud_rate).c_str())) {
        // A speed restored from the settings that is not in the list shows on the face only.
        for (std::uint32_t speed : kSpeeds) {
            if (ImGui::Selectable(std::to_string(speed).c_str(), speed == app.baud_rate)) app.baud_rate = speed;
        }
        ImGui::EndCombo();
    }
}

}  // namespace

void draw_comm_content(RadioApp& app) {
    ImGui::BeginDisabled(app.connected);
    const ImVec2 port_face = port_row(app);
    ImGui::Dummy(ImVec2(0.0f, 5.0f));
    manual_row(app);
    paint_list_face(port_face, app.port_name);
    ImGui::Dummy(ImVec2(0.0f, 10.0f));
    speed_row(app);
    ImGui::EndDisabled();

    if (app.connected) {
        ImGui::Dummy(ImVec2(0.0f, 10.0f));
        coloured_text("Veuillez vous déconnecter pour modifier ces paramètres.", IM_COL32(255, 150, 0, 255));
    }
}
