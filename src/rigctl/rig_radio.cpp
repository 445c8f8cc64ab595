#include "rigctl/rig_radio.hpp"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "common/ic7300.hpp"

namespace rig {
namespace {

// The protocol's mode bits.
namespace bit {
constexpr std::uint64_t am = 0x1, cw = 0x2, usb = 0x4, lsb = 0x8, fm = 0x20, pktlsb = 0x400, pktusb = 0x800,
                        pktfm = 0x1000;
constexpr std::uint64_t all_modes = am | cw | usb | lsb | fm | pktlsb | pktusb | pktfm;
}  // namespace bit

// Mode codes and their tokens.
struct ModeEntry {
    std::string_view token;
    ic7300::Mode mode;
    bool data;
};

using ic7300::Mode;
constexpr std::array<ModeEntry, 8> kModes = {{
    {"LSB", Mode::lsb, false},
    {"USB", Mode::usb, false},
    {"CW", Mode::cw, false},
    {"AM", Mode::am, false},
    {"FM", Mode::fm, false},
    {"PKTLSB", Mode::lsb, true},
    {"PKTUSB", Mode::usb, true},
    {"PKTFM", Mode::fm, true},
}};

struct LevelEntry {
    std::string_view token;
    Level level;
    int bit;  // position in the protocol's level mask
};

constexpr std::array<LevelEntry, 11> kLevels = {{
    {"AF", Level::af, 3},
    {"RF", Level::rf, 4},
    {"SQL", Level::sql, 5},
    {"RFPOWER", Level::rf_power, 12},
    {"MICGAIN", Level::mic_gain, 13},
    {"COMP", Level::comp, 16},
    {"MONITOR_GAIN", Level::monitor_gain, 37},
    {"KEYSPD", Level::keyer_speed, 14},
    {"STRENGTH", Level::strength, 30},
    {"SWR", Level::swr, 28},
    {"ALC", Level::alc, 29},
}};

std::uint64_t level_mask(bool settable_only) {
    std::uint64_t mask = 0;
    for (const LevelEntry& entry : kLevels)
        if (!settable_only || level_is_settable(entry.level)) mask |= std::uint64_t{1} << entry.bit;
    return mask;
}

std::string hex(std::uint64_t value) {
    char text[24];
    std::snprintf(text, sizeof text, "0x%llx", static_cast<unsigned long long>(value));
    return text;
}

std::string build_description() {
    // Frequency range lines: start, end, modes, lowest and highest power (mW), VFOs (A and B),
    // antennas. The transmitter gives 5-100 W, 1-25 W of carrier in AM.
    const std::string range = std::to_string(ic7300::kLowestHz) + ".000000 " + std::to_string(ic7300::kHighestHz) + ".000000 ";
    const std::string vfos_and_antenna = " 0x3 0x1\n";
    const std::string end_of_ranges = "0 0 0 0 0 0 0\n";
    std::string text = "1\n2\n0\n";
    text += range + hex(bit::all_modes) + " -1 -1" + vfos_and_antenna + end_of_ranges;
    text += range + hex(bit::all_modes & ~bit::am) + " 5000 100000" + vfos_and_antenna;
    text += range + hex(bit::am) + " 1000 25000" + vfos_and_antenna + end_of_ranges;
    for (std::int64_t step : {1, 10, 100, 1'000, 10'000, 100'000, 1'000'000})
        text += hex(bit::all_modes) + " " + std::to_string(step) + "\n";
    text += "0 0\n";
    // Filters, FIL1 first (the client takes the first width of a mode as its normal one).
    const std::pair<std::uint64_t, const ic7300::FilterWidths*> filter_groups[] = {
        {bit::lsb | bit::usb, &ic7300::kSsbWidths}, {bit::cw, &ic7300::kCwWidths}, {bit::am, &ic7300::kAmWidths},
        {bit::fm, &ic7300::kFmWidths}, {bit::pktlsb | bit::pktusb, &ic7300::kSsbWidths},
        {bit::pktfm, &ic7300::kFmWidths},
    };
    for (const auto& [bits, widths] : filter_groups)
        for (std::int64_t width : *widths) text += hex(bits) + " " + std::to_string(width) + "\n";
    text += "0 0\n";
    text += "0\n0\n0\n0\n";  // no RIT, XIT or IF shift; no announcements
    text += "1 2 \n20 \n";   // preamplifiers AMP1 and AMP2; attenuator 20 dB
    text += "0x0\n0x0\n" + hex(level_mask(false)) + "\n" + hex(level_mask(true)) + "\n0x0\n0x0\n";
    text +=
        "vfo_ops=0x0\nptt_type=0x1\ntargetable_vfo=0x0\nhas_set_vfo=1\nhas_get_vfo=1\nhas_set_freq=1\n"
        "has_get_freq=1\nhas_set_conf=0\nhas_get_conf=0\nhas_power2mW=0\nhas_mW2power=0\ntimeout=0\n"
        "rigctld_version=Orvane Kestrin\ndone\n";
    return text;
}

}  // namespace

std::optional<ModeToken> mode_from_token(std::string_view token) {
    // The name some clients give the FM data mode.
    if (token == "FM-D") token = "PKTFM";
    for (const ModeEntry& entry : kModes)
        if (entry.token == token) return ModeToken{entry.mode, entry.data};
    return std::nullopt;
}

std::string mode_token(Mode mode, bool data) {
    for (const ModeEntry& entry : kModes)
        if (entry.mode == mode && entry.data == data) return std::string(entry.token);
    for (const ModeEntry& entry : kModes)
        if (entry.mode == mode) return std::string(entry.token);
    return "USB";
}

std::uint8_t filter_for_passband(Mode mode, std::int64_t passband) {
    const ic7300::FilterWidths& widths = ic7300::filter_widths(mode);
    std::size_t best = 0;
    for (std::size_t i = 1; i < widths.size(); ++i)
        if (std::llabs(widths[i] - passband) < std::llabs(widths[best] - passband)) best = i;
    return static_cast<std::uint8_t>(best + 1);
}

std::optional<Level> level_from_token(std::string_view token) {
    for (const LevelEntry& entry : kLevels)
        if (entry.token == token) return entry.level;
    return std::nullopt;
}

bool level_is_settable(Level level) {
    return level != Level::strength && level != Level::swr && level != Level::alc;
}

bool level_value_fits(Level level, double value) {
    // The keyer's speed in whole WPM, which the radio then holds within its own range.
    if (level == Level::keyer_speed) return value >= 1.0 && value <= 99.0;
    return value >= 0.0 && value <= 1.0;
}

const std::string& radio_description() {
    static const std::string description = build_description();
    return description;
}

}  // namespace rig
