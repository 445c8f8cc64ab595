#pragma once
// Meter readings that move like a receiver on a live band: a slowly fading signal with noise
// while receiving, output power, SWR, ALC and compression while transmitting.
#include <chrono>
#include <cstdint>
#include <optional>
#include <random>

#include "radio_state.hpp"

namespace vradio {

class Meters {
public:
    explicit Meters(std::uint32_t seed) : noise_(seed) {}

    // The reading of meter `id` (02 S, 11 PO, 12 SWR, 13 ALC, 14 COMP), or nothing for others.
    std::optional<std::uint8_t> read(std::uint8_t id, const RadioState& state);

private:
    std::uint8_t s_meter(const RadioState& state);
    int jitter(int spread);

    std::mt19937 noise_;
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

}  // namespace vradio
