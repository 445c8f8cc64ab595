#pragma once
// One sweep of the transceiver's spectrum scope, as its eleven frames carry it.
#include <cstdint>
#include <vector>

inline constexpr std::size_t kScopePoints = 475;
// Points are 0 (the floor) to 160 (the top of the scope).
inline constexpr std::uint8_t kScopeTop = 160;

namespace scope_mode {
inline constexpr std::uint8_t center = 0, fixed = 1, scroll_center = 2, scroll_fixed = 3;
}

struct ScopeSweep {
    std::uint8_t mode = scope_mode::center;
    // The edges of the sweep; in the centre modes, the centre less and plus the half span. The
    // lower edge may lie below zero.
    std::int64_t low_hz = 0;
    std::int64_t high_hz = 0;
    bool out_of_range = false;  // the radio draws nothing: no points follow
    // kScopePoints of them, none out of range. Held apart from the event itself, so that the
    // link's other events stay small.
    std::vector<std::uint8_t> points;

    bool operator==(const ScopeSweep&) const = default;
};
