/*
 * Draws two rows of buttons for the operating mode, with the data switch ending the second. The
 * mode buttons exclude each other, since each is lit by comparing its own mode with
 * app.state.mode. The data button follows a separate flag, so it can be lit beside any of them.
 */
#include <imgui.h>

#include <initializer_list>

#include "app/operator_actions.hpp"
#include "app/radio_app.hpp"
#include "gui/panels/vfo_controls.hpp"
#include "gui/widgets/console_button.hpp"
#include "gui/widgets/layout.hpp"

namespace {

const ImU32 kModeBlue = IM_COL32(33, 150, 243, 255);
const ImU32 kDataTeal = IM_COL32(0, 150, 136, 255);
// A spacing given to SameLine replaces the style's own, so both parts are added up here.
constexpr float kGap = 6.0f + 4.0f;  // the item spacing and 4 points more between buttons
constexpr float kHeight = 20.0f;

struct ModeButton {
    const char* text;
    Mode mode;
};

void mode_buttons(RadioApp& app, std::initializer_list<ModeButton> buttons, float width) {
    bool first = true;
    for (const ModeButton& button : buttons) {
        if (!first) ImGui::SameLine(0.0f, kGap);
        first = false;
        if (console_button(button.text, app.state.mode == button.mode, kModeBlue, width, kHeight))
            select_mode(app, button.mode);
    }
}

}  // namespace

void draw_mode_rows(RadioApp& app) {
    // Both rows use this one width and the same gap, so AM, FM and DATA stand under LSB, USB and
    // CW.
    const float width = (ImGui::GetContentRegionAvail().x - 12.0f) / 3.0f;
    mode_buttons(app, {{"LSB", Mode::lsb}, {"USB", Mode::usb}, {"CW", Mode::cw}}, width);
    vertical_space(6.0f);
    mode_buttons(app, {{"AM", Mode::am}, {"FM", Mode::fm}}, width);
    ImGui::SameLine(0.0f, kGap);
    if (console_button("DATA (D)", app.state.is_data_mode, kDataTeal, width, kHeight)) toggle_data_mode(app);
}
