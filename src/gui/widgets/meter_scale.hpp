#pragma once
// The arithmetic of the segmented meters: how many segments a raw reading lights, their colours,
// and the reading as the operator reads it. Raw readings are the radio's own 0-255 scale; all
// arithmetic is single precision, as the radio's scale factors are given in it.
#include <cstdint>
#include <string>

struct Rgb {
    std::uint8_t r, g, b;
    bool operator==(const Rgb&) const = default;
};

inline constexpr int kMeterSegments = 24;

// Raw readings at full scale: S9 +60dB, 100 W, SWR 3.0, the ALC limit, 25 dB of compression.
namespace full_scale {
inline constexpr float s = 241.0f, power = 213.0f, swr = 120.0f, alc = 120.0f, compression = 210.0f;
}

// Lit segments, 0 to 24, for a reading on a meter whose full scale is `full_scale`.
int lit_segments(std::uint8_t reading, float full_scale);
// Green, then yellow from segment 14, red from segment 20; a dark shade of each when unlit.
Rgb segment_colour(int index, bool lit);

// The value texts: "S7", "S9 +12dB"; "47W"; "1.5", ">3.0"; "50%"; "12dB".
using MeterText = std::string (*)(std::uint8_t raw);
std::string s_meter_text(std::uint8_t raw);
std::string power_text(std::uint8_t raw);
std::string swr_text(std::uint8_t raw);
std::string alc_text(std::uint8_t raw);
std::string compression_text(std::uint8_t raw);

// The S-meter's reading runs from green through yellow at S9 to red at full scale.
Rgb s_meter_colour(std::uint8_t raw);
