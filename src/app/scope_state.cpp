/*
 * Keeps the latest sweep and copies complete, in-range ones into the waterfall ring.
 */
#include "app/scope_state.hpp"

#include <algorithm>

void ScopeState::take(const ScopeSweep& sweep) {
    latest_ = sweep;
    ++sweeps_taken_;
    if (sweep.out_of_range || sweep.points.size() != kScopePoints) return;
    // Starting from 0, rows go to 255, then 254; adding kWaterfallRows first keeps the unsigned
    // index from passing below zero.
    newest_ = (newest_ + kWaterfallRows - 1) % kWaterfallRows;  // the ring grows upwards
    std::copy(sweep.points.begin(), sweep.points.end(), rows_.begin() + static_cast<std::ptrdiff_t>(newest_ * kScopePoints));
    ++waterfall_rows_written_;
}

std::span<const std::uint8_t> ScopeState::ring_row(std::size_t index) const {
    return std::span<const std::uint8_t>(rows_).subspan(index * kScopePoints, kScopePoints);
}
