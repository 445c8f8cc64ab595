/*
 * Draws the transmit button and the lock button side by side, each lit from the application's
 * state and toggling it when pressed. While transmitting, the first caption is built from the
 * countdown at the current time.
 */
#include <imgui.h>

#include <string>

#include "app/operator_actions.hpp"
#include "app/radio_app.hpp"
#include "gui/panels/vfo_controls.hpp"
#include "gui/widgets/console_button.hpp"

void draw_transmit_row(RadioApp& app) {
    constexpr float kSpacing = 6.0f;
    constexpr float kLockWidth = 70.0f;
    // The lock has a fixed width and transmit takes the rest: 300 available leaves 300 - 70 - 6 =
    // 224.
    const float width = ImGui::GetContentRegionAvail().x - kLockWidth - kSpacing;
    const bool on_air = app.state.transmitting;
    // The ids stay the same while the captions change, so a press survives the caption's change.
    const std::string caption =
        (on_air ? transmit_caption(app.transmission.countdown(Clock::now())) : std::string("RX ACTIF")) + "###ptt";
    if (console_button(caption.c_str(), on_air, IM_COL32(200, 40, 40, 255), width, 32.0f)) toggle_transmitting(app);
    ImGui::SameLine(0.0f, kSpacing);
    if (console_button(app.tx_lock ? "LOCK\nON###lock" : "LOCK\nOFF###lock", app.tx_lock, IM_COL32(255, 145, 0, 255),
                       kLockWidth, 32.0f))
        toggle_tx_lock(app);
}
