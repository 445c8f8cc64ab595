#pragma once
// What passes between the rig-control server's thread and the interface thread: a network
// client's request of the radio, and the answer the interface gives back to that client.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "common/channel.hpp"
#include "common/ic7300.hpp"

namespace rig {

// Results as the rig-control protocol numbers them ("RPRT -9").
enum class Status : int { ok = 0, invalid = -1, not_implemented = -4, protocol_error = -8, rejected = -9 };

// Levels a client can read; all but the three meters can be set too. The keyer's speed is in WPM,
// the others from 0 to 1.
enum class Level { af, rf, sql, rf_power, mic_gain, comp, monitor_gain, keyer_speed, strength, swr, alc };

// A VFO a client names; `current` is the one in use.
enum class Vfo { a, b, current };

struct GetFrequency {};
struct SetFrequency { std::int64_t hz; };
struct GetMode {};
// A passband of 0 or less keeps the filter.
struct SetMode { ic7300::Mode mode; bool data; std::int64_t passband; };
struct GetVfo {};
struct SetVfo { Vfo vfo; };
struct GetSplit {};
struct SetSplit { bool on; Vfo tx_vfo; };
// `tx_vfo` is the transmit VFO the client named when it turned split on (`current` when it has
// not): clients select that VFO around these requests, so "the other VFO" would be the wrong one.
struct GetSplitFrequency { Vfo tx_vfo; };
struct SetSplitFrequency { std::int64_t hz; Vfo tx_vfo; };
struct GetSplitMode { Vfo tx_vfo; };
struct SetSplitMode { ic7300::Mode mode; bool data; std::int64_t passband; Vfo tx_vfo; };
struct GetPtt {};
struct SetPtt { bool on; };
struct GetLevel { Level level; };
struct SetLevel { Level level; double value; };
// Text for the radio's keyer, its stop, and a wait until it has sent everything.
struct SendMorse { std::string text; };
struct StopMorse {};
struct WaitMorse {};

using Query = std::variant<GetFrequency, SetFrequency, GetMode, SetMode, GetVfo, SetVfo, GetSplit, SetSplit,
                           GetSplitFrequency, SetSplitFrequency, GetSplitMode, SetSplitMode, GetPtt, SetPtt,
                           GetLevel, SetLevel, SendMorse, StopMorse, WaitMorse>;

// The values a query read, written as the protocol writes them, or why it failed.
struct Answer {
    Status status = Status::ok;
    std::vector<std::string> values;
};

}  // namespace rig

// Hands an answer to the connection that asked and wakes the server to send it. Answering a
// client that has gone meanwhile does nothing.
class RigReply {
public:
    RigReply(Sender<rig::Answer> sender, std::function<void()> wake)
        : sender_(std::move(sender)), wake_(std::move(wake)) {}

    void operator()(rig::Answer answer) {
        if (sender_.send(std::move(answer))) wake_();
    }

private:
    Sender<rig::Answer> sender_;
    std::function<void()> wake_;
};

// The server's number for one client connection, never given twice while it runs.
using RigClientId = std::uint64_t;

struct RigRequest {
    RigClientId client;
    rig::Query query;
    RigReply reply;
};

// A client has connected.
struct RigClientCame {
    RigClientId client;
};

// A client's connection has ended, whatever ended it; sent after that client's last request.
struct RigClientGone {
    RigClientId client;
};

using RigMessage = std::variant<RigRequest, RigClientCame, RigClientGone>;
