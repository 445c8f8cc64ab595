#pragma once
// The serial link to the transceiver as the application holds it: the port chosen, the channels
// to and from the link worker while connected, and the reopening of a lost link.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "comm/link_connection.hpp"

struct LinkSession {
    using Clock = std::chrono::steady_clock;

    std::string port_name;
    std::uint32_t baud_rate = 115200;
    std::vector<std::string> available_ports;
    std::vector<std::string> port_descriptions;  // USB description of each available port, or empty

    bool connected = false;
    std::optional<Sender<LinkCommand>> command_tx;
    std::optional<Receiver<LinkEvent>> event_rx;
    StopFlag stop_flag = std::make_shared<StopSignal>();
    std::optional<LinkHandle> handle;  // lets the exit wait briefly for the worker to finish
    // The radio has answered a read of the VFO not selected: this link reads and sets that VFO
    // without selecting it. Until then, and after a refusal, it is reached by selecting it.
    bool other_vfo_direct = false;

    // The last push-to-talk command sent, and when. A transmit reading the radio took just before
    // it obeyed that command says the opposite; applied, it would make a released key send no
    // "receive" and leave the radio transmitting.
    struct PttSent {
        bool on;
        Clock::time_point at;
    };
    std::optional<PttSent> last_ptt_sent;

    bool auto_reconnect = false;
    // While the port of a lost link is being reopened: when the next attempt is due.
    std::optional<Clock::time_point> reconnect_at;
    unsigned reconnect_attempts = 0;
};
