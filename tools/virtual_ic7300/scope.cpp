/*
 * Computes one spectrum sweep and cuts it into eleven frames. A random floor is drawn for each
 * point, the carriers are added on top, and the sum is rounded and clamped into bytes. The first
 * frame holds only the description of the span, the other ten the points. Successive sweeps
 * continue one random sequence, so the seed and the order of calls determine the texture.
 */
#include "scope.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "comm/civ_values.hpp"
#include "comm/scope_sweep.hpp"

namespace vradio {

namespace {

constexpr std::uint8_t kFrames = 0x11;  // eleven, as two BCD digits
constexpr std::size_t kPointsPerFrame = 50;
constexpr double kFloor = 18.0;
constexpr double kPointsPerDb = 1.6;

// Five BCD bytes; below zero the 1 GHz digit is F.
std::array<std::uint8_t, 5> edge(std::int64_t hz) {
    auto bytes = civ::encode_frequency(static_cast<std::uint64_t>(std::llabs(hz)));
    // Only the high half of the last byte is replaced; the 100 MHz digit in the low half stays.
    if (hz < 0) bytes[4] = static_cast<std::uint8_t>(0xF0 | (bytes[4] & 0x0F));
    return bytes;
}

}  // namespace

// An unlisted speed gets the fast period.
std::chrono::milliseconds Scope::period(std::uint8_t speed) {
    switch (speed) {
        case 1: return std::chrono::milliseconds(125);
        case 2: return std::chrono::milliseconds(250);
        default: return std::chrono::milliseconds(66);
    }
}

std::vector<Bytes> Scope::sweep(const RadioState& state) {
    const ScopeSettings& scope = state.scope;
    const auto centre = static_cast<std::int64_t>(state.active().hz);
    // A fixed edge below zero is stored wrapped in its unsigned field, and this cast makes it
    // negative again: 100,000 less 250,000 returns as -150,000.
    const std::int64_t low = scope.fixed ? static_cast<std::int64_t>(scope.fixed_low_hz) : centre - scope.half_span_hz;
    const std::int64_t high = scope.fixed ? static_cast<std::int64_t>(scope.fixed_high_hz) : centre + scope.half_span_hz;
    // One less than the number of points, so that the first and last points lie on the edges.
    const double hz_per_point = static_cast<double>(high - low) / (kScopePoints - 1);

    std::array<double, kScopePoints> level{};
    std::uniform_real_distribution<double> texture(0.0, 9.0);
    for (double& point : level) point = kFloor + texture(noise_);
    for (const Carrier& carrier : scope.carriers) {
        const double at = (static_cast<double>(carrier.hz) - static_cast<double>(low)) / hz_per_point;
        // A narrow peak: the bins around the carrier fall off with their distance from it.
        for (int i = static_cast<int>(std::floor(at)) - 3; i <= static_cast<int>(std::ceil(at)) + 3; ++i) {
            // Carriers outside the span are skipped here, though the flank of one just beyond an
            // edge may still show.
            if (i < 0 || i >= static_cast<int>(kScopePoints)) continue;
            const double distance = std::abs(i - at);
            // A 55 dB carrier adds 88 at its own position and 35.2 one point away.
            level[static_cast<std::size_t>(i)] += carrier.db * kPointsPerDb / (1.0 + distance * distance * 1.5);
        }
    }

    std::vector<Bytes> frames;
    std::vector<std::uint8_t> header{0x27, 0x00, 0x00, civ::encode_bcd_pair(1), kFrames, static_cast<std::uint8_t>(scope.fixed ? 1 : 0)};
    const auto first = scope.fixed ? edge(low) : edge(centre);
    // Centre mode describes the span by centre and half span, fixed mode by its two edges.
    const auto second = scope.fixed ? edge(high) : edge(scope.half_span_hz);
    header.insert(header.end(), first.begin(), first.end());
    header.insert(header.end(), second.begin(), second.end());
    header.push_back(0x00);  // in range
    frames.push_back(radio_frame(0xE0, {header}));
    for (unsigned sequence = 2; sequence <= 11; ++sequence) {
        std::vector<std::uint8_t> body{0x27, 0x00, 0x00, civ::encode_bcd_pair(sequence), kFrames};
        // Frame 2 starts at point 0 and frame 11 at point 450; the last one stops at kScopePoints.
        const std::size_t from = (sequence - 2) * kPointsPerFrame;
        const std::size_t to = std::min(from + kPointsPerFrame, kScopePoints);
        for (std::size_t i = from; i < to; ++i)
            body.push_back(static_cast<std::uint8_t>(std::clamp(std::lround(level[i]), 0L, static_cast<long>(kScopeTop))));
        frames.push_back(radio_frame(0xE0, {body}));
    }
    return frames;
}

}  // namespace vradio
