#pragma once
// The S-meter's raw scale in decibels relative to S9, for the meters panel and the network clients
// alike: S9 at 120, 54 dB (S0) below it over those 120 steps, 2 steps per dB above it, whole
// decibels rounded down above S9 as the panel shows them (S9 +60dB at full scale, 241).
#include <cmath>
#include <cstdint>

inline constexpr int kS9Raw = 120;

inline int s_meter_db(std::uint8_t raw) {
    if (raw < kS9Raw) return static_cast<int>(std::lround((raw - kS9Raw) * 54.0 / kS9Raw));
    return (raw - kS9Raw) / 2;
}
