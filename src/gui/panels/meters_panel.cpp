/*
 * Draws the meters from tables: an entry joins a caption, the RadioState byte to read, its full
 * scale and the function that words the reading. The transmitting flag decides between the single
 * S-meter and the whole transmit table, so the two never appear together.
 */
#include "gui/panels/meters_panel.hpp"

#include <imgui.h>

#include <iterator>

#include "app/radio_state.hpp"
#include "gui/panels/panel_title.hpp"
#include "gui/widgets/layout.hpp"
#include "gui/widgets/led_bar_meter.hpp"

namespace {

struct Meter {
    const char* caption;
    // A pointer to member, not to a value: the table stays constant and draw_meter applies it to
    // the state it is given.
    std::uint8_t RadioState::*reading;
    float full_scale;
    MeterText text;
};

const Meter kSMeter = {"Indicateur Signal (S-Meter / RX)", &RadioState::s_meter, full_scale::s, s_meter_text};

// The colour is kept outside Meter because only these meters have a fixed one; the S-meter's is
// worked out from its reading at each draw.
struct TransmitMeter {
    Meter meter;
    ImU32 colour;
};

const TransmitMeter kTransmitMeters[] = {
    {{"Puissance Émission (PO)", &RadioState::po_meter, full_scale::power, power_text}, IM_COL32(255, 110, 64, 255)},
    {{"Rapport d'Ondes Stationnaires (SWR)", &RadioState::swr_meter, full_scale::swr, swr_text}, IM_COL32(245, 0, 87, 255)},
    {{"Contrôle ALC", &RadioState::alc_meter, full_scale::alc, alc_text}, IM_COL32(41, 182, 246, 255)},
    {{"Taux de Compression (COMP)", &RadioState::comp_meter, full_scale::compression, compression_text}, IM_COL32(255, 235, 59, 255)},
};

void draw_meter(const Meter& meter, const RadioState& state, ImU32 colour) {
    led_bar_meter(meter.caption, state.*meter.reading, meter.full_scale, colour, meter.text);
}

}  // namespace

void draw_meters_panel(const RadioState& state) {
    panel_title("MÉTROLOGIE");
    vertical_space(6.0f);
    if (!state.transmitting) {
        draw_meter(kSMeter, state, to_colour(s_meter_colour(state.s_meter)));
        return;
    }
    for (std::size_t i = 0; i < std::size(kTransmitMeters); ++i) {
        // Space goes between meters and not before the first: four meters, three gaps.
        if (i > 0) vertical_space(6.0f);
        draw_meter(kTransmitMeters[i].meter, state, kTransmitMeters[i].colour);
    }
}
