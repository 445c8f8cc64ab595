#include "gui/windows/gains_window.hpp"

#include <imgui.h>

#include "app/radio_app.hpp"
#include "gui/widgets/layout.hpp"
#include "gui/widgets/level_slider.hpp"
#include "gui/widgets/text.hpp"

namespace {

const ImU32 kBlue = IM_COL32(13, 71, 161, 255);
const ImU32 kRed = IM_COL32(183, 28, 28, 255);

struct LevelRow {
    const char* caption;
    std::uint8_t RadioState::*field;
    ImU32 colour;
    LinkCommand (*command)(std::uint8_t);
};

const LevelRow kRows[] = {
    {"Volume / AF Gain", &RadioState::af_gain, kBlue, [](std::uint8_t v) -> LinkCommand { return SetAfGain{v}; }},
    {"Gain Réception RF", &RadioState::rf_gain, kBlue, [](std::uint8_t v) -> LinkCommand { return SetRfGain{v}; }},
    {"Squelch", &RadioState::squelch, kBlue, [](std::uint8_t v) -> LinkCommand { return SetSquelch{v}; }},
    {"Gain Microphone", &RadioState::mic_gain, kBlue, [](std::uint8_t v) -> LinkCommand { return SetMicGain{v}; }},
    {"Niveau Compresseur", &RadioState::comp_level, kBlue, [](std::uint8_t v) -> LinkCommand { return SetCompLevel{v}; }},
    {"Niveau Moniteur", &RadioState::monitor_level, kBlue, [](std::uint8_t v) -> LinkCommand { return SetMonitorLevel{v}; }},
    {"Puissance Émission RF", &RadioState::rf_power, kRed, [](std::uint8_t v) -> LinkCommand { return SetRfPower{v}; }},
    {"Volume Carte Son USB (RX)", &RadioState::usb_rx_level, kBlue, [](std::uint8_t v) -> LinkCommand { return SetUsbRxLevel{v}; }},
    {"Modulation Carte Son USB (TX)", &RadioState::usb_tx_level, kRed, [](std::uint8_t v) -> LinkCommand { return SetUsbTxLevel{v}; }},
};

}  // namespace

bool draw_gains_content(RadioApp& app) {
    const std::size_t count = std::size(kRows);
    for (std::size_t i = 0; i < count; ++i) {
        const LevelRow& row = kRows[i];
        std::uint8_t& value = app.state.*row.field;
        if (level_slider(row.caption, value, row.colour)) {
            app.mark_local_change();
            app.send_if_connected(row.command(value));
        }
        vertical_space(i + 1 < count ? 8.0f : 12.0f);
    }
    centre_next_item(ImGui::CalcTextSize("Fermer").x + 2.0f * ImGui::GetStyle().FramePadding.x);
    return text_button("Fermer");
}
