/*
 * Computes meter readings on demand from the radio's state, elapsed time and seeded noise.
 * Transmit state decides which meters move: the S meter reads zero while transmitting, the others
 * while receiving, and unknown ids give nothing.
 */
#include "meters.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

namespace vradio {

namespace {
constexpr double kTwoPi = 6.283185307179586;
std::uint8_t clamp_reading(double value) { return static_cast<std::uint8_t>(std::clamp(value, 0.0, 241.0)); }
}  // namespace

std::optional<std::uint8_t> Meters::read(std::uint8_t id, const RadioState& state) {
    const bool tx = state.transmitting;
    const auto level = [&](std::uint8_t sub) { return static_cast<double>(state.levels.at(sub)); };
    switch (id) {
        case 0x02: return tx ? 0 : s_meter(state);
        // At level 255 this gives 204, give or take 4.
        case 0x11: return tx ? clamp_reading(level(0x0A) * 0.8 + jitter(4)) : 0;
        case 0x12: return tx ? clamp_reading(28 + jitter(3)) : 0;  // about 1.3:1
        case 0x13: return tx ? clamp_reading(level(0x0B) * 0.4 + jitter(10)) : 0;
        case 0x14: return tx ? clamp_reading(level(0x0E) * 0.5 + jitter(8)) : 0;
        default: return std::nullopt;
    }
}

// A signal around S7 that fades over seconds, with fast noise; the front end shifts it.
std::uint8_t Meters::s_meter(const RadioState& state) {
    const double t = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    // Before the front-end corrections the value stays between 12 and 128: 70 plus or minus 35, 15
    // and 8.
    double value = 70 + 35 * std::sin(kTwoPi * t / 7.0) + 15 * std::sin(kTwoPi * t / 1.3) + jitter(8);
    value += 12.0 * state.preamp - (state.attenuator ? 30.0 : 0.0);
    // Level 0 still leaves 30 percent of the value; 255 leaves it whole.
    value *= 0.3 + 0.7 * state.levels.at(0x02) / 255.0;
    return clamp_reading(value);
}

int Meters::jitter(int spread) { return std::uniform_int_distribution<int>(-spread, spread)(noise_); }

}  // namespace vradio
