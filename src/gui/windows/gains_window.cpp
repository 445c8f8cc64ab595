/*
 * Draws a slider per row of a table and a centred close button, working from a radio state it
 * cannot modify. A moved slider and a press on the button come back in one action, and the caller
 * applies them. Adding a level to the window takes just a table row.
 */
#include "gui/windows/gains_window.hpp"

#include <imgui.h>

#include "app/operator_actions.hpp"
#include "app/radio_app.hpp"
#include "gui/widgets/layout.hpp"
#include "gui/widgets/level_slider.hpp"
#include "gui/widgets/text.hpp"

namespace {

const ImU32 kBlue = IM_COL32(13, 71, 161, 255);
const ImU32 kRed = IM_COL32(183, 28, 28, 255);

struct LevelRow {
    const char* caption;
    GainLevel level;
    ImU32 colour;
};

const LevelRow kRows[] = {
    {"Volume / AF Gain", GainLevel::af_gain, kBlue},
    {"Gain Réception RF", GainLevel::rf_gain, kBlue},
    {"Squelch", GainLevel::squelch, kBlue},
    {"Gain Microphone", GainLevel::mic_gain, kBlue},
    {"Niveau Compresseur", GainLevel::comp_level, kBlue},
    {"Niveau Moniteur", GainLevel::monitor_level, kBlue},
    {"Puissance Émission RF", GainLevel::rf_power, kRed},
    {"Volume Carte Son USB (RX)", GainLevel::usb_rx_level, kBlue},
    {"Modulation Carte Son USB (TX)", GainLevel::usb_tx_level, kRed},
};

}  // namespace

GainsAction draw_gains_content(const RadioState& state) {
    GainsAction action;
    const std::size_t count = std::size(kRows);
    for (std::size_t i = 0; i < count; ++i) {
        const LevelRow& row = kRows[i];
        // The slider works on this copy, so the new value leaves only through the action. Should
        // two sliders report a move in one frame, the lower one wins.
        std::uint8_t value = gain_level(state, row.level);
        if (level_slider(row.caption, value, row.colour)) action.moved = GainsAction::Level{row.level, value};
        vertical_space(i + 1 < count ? 8.0f : 12.0f);
    }
    // The button's width is its text plus the frame padding on both sides, needed before it is
    // drawn in order to centre it.
    centre_next_item(ImGui::CalcTextSize("Fermer").x + 2.0f * ImGui::GetStyle().FramePadding.x);
    action.close = text_button("Fermer");
    return action;
}
