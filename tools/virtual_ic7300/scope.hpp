#pragma once
// The simulated spectrum scope: sweeps of a noise floor with some texture and the carriers of the
// radio's state, cut into the eleven frames an IC-7300 sends over USB, at its sweep rate.
#include <chrono>
#include <cstdint>
#include <random>
#include <vector>

#include "radio_frames.hpp"
#include "radio_state.hpp"

namespace vradio {

class Scope {
public:
    explicit Scope(std::uint32_t seed) : noise_(seed) {}

    // The frames of one sweep of what the radio hears now.
    std::vector<Bytes> sweep(const RadioState& state);

    // Between two sweeps: about 15 a second at the fast speed, 8 at mid, 4 at slow.
    static std::chrono::milliseconds period(std::uint8_t speed);

private:
    std::mt19937 noise_;
};

}  // namespace vradio
