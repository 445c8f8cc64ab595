#pragma once
// How the simulated transceiver answers the controller: reads get the current value, settings
// are applied and acknowledged with FB, anything it does not know is refused with FA.
#include "meters.hpp"
#include "radio_frames.hpp"
#include "radio_state.hpp"

namespace vradio {

class Responder {
public:
    Responder(RadioState& state, Meters& meters) : state_(state), meters_(meters) {}

    // The answer to a frame addressed to this radio; empty for frames addressed to others.
    Bytes answer(const FrameView& request);

private:
    Bytes answer_vfo(std::span<const std::uint8_t> payload);
    Bytes answer_either_frequency(std::span<const std::uint8_t> payload);
    Bytes answer_either_mode(std::span<const std::uint8_t> payload);
    Bytes answer_scope(std::span<const std::uint8_t> payload);
    Bytes answer_level(std::span<const std::uint8_t> payload);
    Bytes answer_meter(std::span<const std::uint8_t> payload);
    Bytes answer_front_end(std::span<const std::uint8_t> payload);
    Bytes answer_extended(std::span<const std::uint8_t> payload);
    Bytes answer_transmit(std::span<const std::uint8_t> payload);

    // A reply carrying `parts`, FB, or FA, to whoever asked.
    Bytes reply(std::initializer_list<std::span<const std::uint8_t>> parts) const;
    Bytes ok() const;
    Bytes refused() const;

    RadioState& state_;
    Meters& meters_;
    std::uint8_t asker_ = 0xE0;
};

// What the radio sends on its own (CI-V transceive) when its dial or mode changes.
Bytes frequency_broadcast(const RadioState& state);
Bytes mode_broadcast(const RadioState& state);

}  // namespace vradio
