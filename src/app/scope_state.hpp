#pragma once
// What the window knows of the radio's spectrum scope: whether it is shown, the latest sweep, and
// the waterfall of the sweeps before it, newest first.
#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "comm/scope_sweep.hpp"
#include "common/ic7300.hpp"

using ic7300::kScopeHalfSpans;

// Fast sweeps come every 67 ms: past this gap since the last one the scope is not streaming.
inline constexpr std::chrono::milliseconds kSweepGap{250};
// While the scope streams, a new meter reading alone waits this long at most for the next sweep,
// to be shown with it: the two would otherwise each cost a frame, or a message to a page.
inline constexpr std::chrono::milliseconds kMeterWaitForSweep{70};

class ScopeState {
public:
    static constexpr std::size_t kWaterfallRows = 256;

    ScopeState() : rows_(kWaterfallRows * kScopePoints, 0) {}

    bool open = false;  // the window is shown, and the radio sends its sweeps
    // The sweep speed the operator last chose here (0 fast, 1 mid, 2 slow); the sweeps do not say.
    std::optional<std::uint8_t> speed;
    // The radio's own scope (27 10) as last read, or shown on by a sweep; unknown until then.
    std::optional<bool> radio_on;
    // While we have asked for sweeps: since the request or the last sweep. Sweeps stopped coming
    // for too long (`silent`) although the radio's scope seemed on.
    std::optional<std::chrono::steady_clock::time_point> expecting_since;
    bool silent = false;

    // A sweep from the radio: the latest, and the waterfall's newest row unless it was out of range.
    void take(const ScopeSweep& sweep);
    const std::optional<ScopeSweep>& latest() const { return latest_; }

    // The waterfall is a ring of rows filled upwards: `ring_row(newest_row())` holds the newest
    // sweep's points, the row after it the one before; rows never filled are zeros.
    // `waterfall_rows_written()` counts the rows ever written.
    std::size_t newest_row() const { return newest_; }
    std::span<const std::uint8_t> ring_row(std::size_t index) const;
    std::uint64_t waterfall_rows_written() const { return waterfall_rows_written_; }
    // Counts every sweep taken, out of range or not: each changes what the window shows.
    std::uint64_t sweeps_taken() const { return sweeps_taken_; }

private:
    std::optional<ScopeSweep> latest_;
    std::vector<std::uint8_t> rows_;
    std::size_t newest_ = 0;
    std::uint64_t waterfall_rows_written_ = 0;
    std::uint64_t sweeps_taken_ = 0;
};
