#pragma once
// Puts a scope sweep back together from its frames (27 00 00 <seq> <max> ...): the first carries
// the mode and the edges, the ten others 50 points each (25 in the last). A sweep whose frames
// come out of order, with a sequence number missing or repeated, a point count that is not theirs
// or a point above the top is dropped whole: nothing half drawn ever leaves here.
#include <cstdint>
#include <optional>
#include <span>

#include "comm/scope_sweep.hpp"

namespace civ {

inline constexpr std::uint8_t kScopeFrames = 11;

class ScopeAssembler {
public:
    // Takes one 27 00 frame (FE FE .. FD); a sweep once its last frame has come.
    std::optional<ScopeSweep> add(std::span<const std::uint8_t> frame);

private:
    void drop() { next_ = 0; }

    ScopeSweep sweep_;
    std::uint8_t next_ = 0;  // the sequence number awaited; 0 while no sweep is open
    std::size_t filled_ = 0;
};

// Whether a frame is a sweep frame of the scope (27 00).
bool is_scope_frame(std::span<const std::uint8_t> frame);

}  // namespace civ
