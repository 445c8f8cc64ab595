#pragma once
// Everything the simulated transceiver remembers, with the front-panel defaults it powers up with.
#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include "comm/cw_text.hpp"

namespace vradio {

// 16 47: whether the keyer's text keys the transmitter, and how it drops back to receive.
inline constexpr std::uint8_t kBreakInOff = 0, kBreakInSemi = 1, kBreakInFull = 2;

struct VfoSettings {
    std::uint64_t hz;
    std::uint8_t mode;    // 00 LSB, 01 USB, 02 AM, 03 CW, 04 RTTY, 05 FM, 07 CW-R, 08 RTTY-R
    std::uint8_t filter;  // 1..3
    bool data;
};

// A carrier the scope shows: its frequency and how far it stands above the noise, in dB.
struct Carrier {
    std::uint64_t hz;
    int db;
};

// The spectrum scope's settings as the front panel leaves them: on, centre mode, ±25 kHz, fast.
struct ScopeSettings {
    bool on = true;          // 27 10: the radio's own scope
    bool output = false;     // 27 11: sweeps sent to the controller
    bool fixed = false;      // 27 14: fixed edges instead of centred on the dial
    std::uint32_t half_span_hz = 25'000;  // 27 15, centre mode
    std::uint8_t speed = 0;  // 27 1A: 0 fast, 1 mid, 2 slow
    std::uint64_t fixed_low_hz = 14'000'000, fixed_high_hz = 14'350'000;
    // A few stations on the air in the bands the defaults show, and any the operator adds.
    std::vector<Carrier> carriers{{14'074'000, 45}, {14'080'000, 30}, {14'100'000, 55}, {14'230'000, 40},
                                  {7'074'000, 50}, {7'100'000, 35}};
};

struct RadioState {
    std::array<VfoSettings, 2> vfos{{{14'074'000, 0x01, 1, true}, {7'100'000, 0x00, 2, false}}};
    bool on_vfo_b = false;
    // Firmware older than the commands that read and set either VFO without selecting it (25, 26):
    // such a radio refuses them.
    bool old_firmware = false;
    bool split = false;
    bool transmitting = false;
    // Levels of the 14 command, by sub-command: AF, RF gain, squelch, RF power, mic, keyer speed,
    // comp, monitor.
    std::map<std::uint8_t, std::uint8_t> levels{{0x01, 80},  {0x02, 255}, {0x03, 0},  {0x0A, 100},
                                                {0x0B, 128}, {0x0C, civ::cw::level_of_wpm(20)},
                                                {0x0E, 50},  {0x15, 100}};
    std::uint8_t preamp = 1;  // 0 off, 1 AMP1, 2 AMP2
    std::uint8_t agc = 2;     // 1 fast, 2 mid, 3 slow
    std::uint8_t break_in = kBreakInOff;
    bool attenuator = false;
    bool tuner = false;
    std::uint8_t usb_rx_level = 128;
    std::uint8_t usb_tx_level = 128;
    ScopeSettings scope;

    VfoSettings& active() { return vfos[on_vfo_b ? 1 : 0]; }
    const VfoSettings& active() const { return vfos[on_vfo_b ? 1 : 0]; }
    VfoSettings& other() { return vfos[on_vfo_b ? 0 : 1]; }
    // 00 the selected VFO, 01 the other one.
    VfoSettings& vfo(std::uint8_t which) { return which == 0x00 ? active() : other(); }
};

bool is_valid_mode(std::uint8_t mode);
bool is_tunable(std::uint64_t hz);

}  // namespace vradio
