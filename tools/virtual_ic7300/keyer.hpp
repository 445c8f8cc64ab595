#pragma once
// The radio's own CW keyer, fed text by the controller (17). It sends one text after the other,
// each taking its Morse time at the speed set when it starts, and keys the transmitter while it
// holds text; with semi break-in the transmitter drops a moment after the last one.
#include <chrono>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "radio_state.hpp"

namespace vradio {

class Keyer {
public:
    using Clock = std::chrono::steady_clock;

    explicit Keyer(RadioState& state) : state_(state) {}

    // Queues `text` after what the keyer holds; false, and nothing sent, when the radio refuses it
    // (not in CW, break-in off, empty, too long, or a character the keyer cannot send).
    bool send(std::string_view text, Clock::time_point now);
    // Stops at once and drops what is held: back to receive.
    void stop(Clock::time_point now);

    // When the text being sent ends, or the transmitter drops after the last one; none when idle.
    std::optional<Clock::time_point> next_change_at() const;
    // Ends what has finished by `now`: texts sent, then transmit.
    void advance(Clock::time_point now);

private:
    bool takes(std::string_view text) const;
    void start_front(Clock::time_point at);
    Clock::time_point front_ends_at() const;

    RadioState& state_;
    std::deque<std::string> held_;  // the front one is being sent
    Clock::time_point front_started_{};
    int front_wpm_ = 0;
    std::optional<Clock::time_point> receive_at_;  // once nothing is held
};

}  // namespace vradio
