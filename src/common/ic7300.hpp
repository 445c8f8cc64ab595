#pragma once
// The IC-7300's own facts, in one place for every module that needs them (the link's codec, the
// application, the rig-control server, the window and the virtual radio): what it tunes, its mode
// codes, its filters' widths, its meters and its scope's spans.
#include <array>
#include <cstdint>

namespace ic7300 {

// The receiver's range; the transmitter's bands lie inside it.
inline constexpr std::uint64_t kLowestHz = 30'000;
inline constexpr std::uint64_t kHighestHz = 74'800'000;

// The operating modes, valued as CI-V writes them. The program selects the first five of them; the
// others can only be read from the radio, where the operator chose them.
enum class Mode : std::uint8_t { lsb = 0x00, usb = 0x01, am = 0x02, cw = 0x03, fm = 0x05, rtty = 0x04, cw_r = 0x07, rtty_r = 0x08 };

// The CI-V byte of a mode, and the mode of a byte read from the radio or a file (kept as it came:
// the radio alone says which codes it has).
constexpr std::uint8_t code_of(Mode mode) { return static_cast<std::uint8_t>(mode); }
constexpr Mode mode_of(std::uint8_t code) { return static_cast<Mode>(code); }
// Whether the radio has a mode of that code.
constexpr bool is_mode(std::uint8_t code) { return code <= 0x05 || code == 0x07 || code == 0x08; }

// FIL1, FIL2, FIL3 at the radio's defaults, in hertz; the data forms keep their voice mode's.
using FilterWidths = std::array<std::int64_t, 3>;
inline constexpr FilterWidths kSsbWidths = {3000, 2400, 1800};
inline constexpr FilterWidths kCwWidths = {1200, 500, 250};
inline constexpr FilterWidths kAmWidths = {9000, 6000, 3000};
inline constexpr FilterWidths kFmWidths = {15000, 10000, 7000};

constexpr const FilterWidths& filter_widths(Mode mode) {
    switch (mode) {
        case Mode::cw:
        case Mode::cw_r: return kCwWidths;
        case Mode::am: return kAmWidths;
        case Mode::fm: return kFmWidths;
        default: return kSsbWidths;
    }
}

// Width of filter 1-3 in that mode; 0 for any other filter number.
constexpr std::int64_t passband_hz(Mode mode, std::uint8_t filter) {
    return filter >= 1 && filter <= 3 ? filter_widths(mode)[filter - 1] : 0;
}

// Meters, by the sub-command of command 15 that reads them.
namespace meter {
inline constexpr std::uint8_t s = 0x02, po = 0x11, swr = 0x12, alc = 0x13, comp = 0x14;
}

// The scope's half spans in centre mode, narrowest first.
inline constexpr std::array<std::uint32_t, 8> kScopeHalfSpans = {2'500,  5'000,   10'000,  25'000,
                                                                 50'000, 100'000, 250'000, 500'000};

}  // namespace ic7300
