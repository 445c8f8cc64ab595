#pragma once
// The mirror of the transceiver's state, as last set locally or read from the radio.
#include <cstdint>

#include "common/ic7300.hpp"

using ic7300::Mode;

// The stored values of one VFO, in place: references into RadioState, written through.
struct StoredVfo {
    std::uint64_t& frequency;
    Mode& mode;
    std::uint8_t& filter;
    bool& is_data_mode;
};

struct RadioState {
    std::uint64_t frequency = 14'074'000;
    Mode mode = Mode::usb;
    std::uint8_t filter = 1;
    bool is_data_mode = false;

    std::uint8_t active_vfo = 0;  // 0 = VFO A, anything else = VFO B
    std::uint64_t frequency_a = 14'074'000, frequency_b = 14'074'000;
    Mode mode_a = Mode::usb, mode_b = Mode::usb;
    std::uint8_t filter_a = 1, filter_b = 1;
    bool is_data_mode_a = false, is_data_mode_b = false;

    bool split_active = false;
    bool transmitting = false;

    std::uint8_t af_gain = 60;
    std::uint8_t rf_gain = 255;
    std::uint8_t squelch = 0;
    std::uint8_t mic_gain = 128;
    std::uint8_t rf_power = 255;
    std::uint8_t comp_level = 128;
    std::uint8_t monitor_level = 128;
    std::uint8_t usb_rx_level = 128;
    std::uint8_t usb_tx_level = 128;
    std::uint8_t preamp = 0;
    bool attenuator = false;
    std::uint8_t agc = 2;
    bool tuner = false;
    // The radio's keyer: speed as its level 0-255 (6 to 48 WPM; 85 is 20 WPM) and break-in (0 off,
    // 1 semi, 2 full), as the radio reads them back.
    std::uint8_t keyer_speed = 85;
    std::uint8_t break_in = 0;

    std::uint8_t s_meter = 0;
    std::uint8_t po_meter = 0;
    std::uint8_t swr_meter = 0;
    std::uint8_t alc_meter = 0;
    std::uint8_t comp_meter = 0;

    bool vfo_b_active() const { return active_vfo != 0; }
    std::uint64_t& active_frequency() { return vfo_b_active() ? frequency_b : frequency_a; }

    StoredVfo stored_vfo(bool vfo_b) {
        return vfo_b ? StoredVfo{frequency_b, mode_b, filter_b, is_data_mode_b}
                     : StoredVfo{frequency_a, mode_a, filter_a, is_data_mode_a};
    }
    StoredVfo other_vfo() { return stored_vfo(!vfo_b_active()); }

    // Copies the active VFO's remembered values into the current ones.
    void load_active_vfo();
    // Sets the current mode, filter and data mode together with the active VFO's copies.
    void set_current_mode(Mode new_mode, std::uint8_t new_filter, bool data);

    bool operator==(const RadioState&) const = default;
};
