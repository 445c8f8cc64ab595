#pragma once
// How the simulated transceiver answers the controller: reads get the current value, settings
// are applied and acknowledged with FB, anything it does not know is refused with FA.
#include <chrono>

#include "keyer.hpp"
#include "meters.hpp"
#include "radio_frames.hpp"
#include "radio_state.hpp"

namespace vradio {

class Responder {
public:
    using Clock = std::chrono::steady_clock;

    Responder(RadioState& state, Meters& meters, Keyer& keyer) : state_(state), meters_(meters), keyer_(keyer) {}

    // The answer to a frame addressed to this radio, received at `now`; empty for frames
    // addressed to others.
    Bytes answer(const FrameView& request, Clock::time_point now);

private:
    Bytes answer_vfo(std::span<const std::uint8_t> payload);
    Bytes answer_either_frequency(std::span<const std::uint8_t> payload);
    Bytes answer_either_mode(std::span<const std::uint8_t> payload);
    Bytes answer_scope(std::span<const std::uint8_t> payload);
    Bytes answer_level(std::span<const std::uint8_t> payload);
    Bytes answer_meter(std::span<const std::uint8_t> payload);
    Bytes answer_function(std::span<const std::uint8_t> payload);
    Bytes answer_cw(std::span<const std::uint8_t> payload, Clock::time_point now);
    Bytes answer_extended(std::span<const std::uint8_t> payload);
    Bytes answer_transmit(std::span<const std::uint8_t> payload, Clock::time_point now);

    // A reply carrying `parts`, FB, or FA, to whoever asked.
    Bytes reply(std::initializer_list<std::span<const std::uint8_t>> parts) const;
    Bytes ok() const;
    Bytes refused() const;

    RadioState& state_;
    Meters& meters_;
    Keyer& keyer_;
    std::uint8_t asker_ = 0xE0;
};

// What the radio sends on its own (CI-V transceive) when its dial or mode changes.
Bytes frequency_broadcast(const RadioState& state);
Bytes mode_broadcast(const RadioState& state);

}  // namespace vradio
