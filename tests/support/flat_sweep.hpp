#pragma once
// A scope sweep at one level all across, for tests that need a sweep but not its shape.
#include <cstdint>

#include "comm/scope_sweep.hpp"

inline ScopeSweep flat_sweep(std::int64_t low_hz, std::int64_t high_hz, std::uint8_t level = 20) {
    ScopeSweep sweep;
    sweep.low_hz = low_hz;
    sweep.high_hz = high_hz;
    sweep.points.assign(kScopePoints, level);
    return sweep;
}
