#pragma once
// Network clients' requests, carried out on the interface thread exactly as the matching control
// of the window would: a frequency is tuned like the wheel tunes, a mode picked like its button.
// Reads answer from what the window shows.
#include <chrono>
#include <optional>

#include "app/shown_change.hpp"
#include "rigctl/rig_messages.hpp"

class RadioApp;

// `client` is the connection that asked: a transmission it keys is its own.
rig::Answer answer_rig_query(RadioApp& app, RigClientId client, const rig::Query& query);

struct RigRequestsServed {
    bool any = false;  // a request came, or a client came or went
    ShownChange shown = ShownChange::none;
};

// Carries out and answers every waiting request, and ends the transmission of a client that has
// gone. Also makes on the radio a client's VFO choice that has lasted at `now`.
RigRequestsServed serve_rig_requests(RadioApp& app, std::chrono::steady_clock::time_point now);

// Time left until a client's VFO choice is made on the radio, if one waits.
std::optional<std::chrono::steady_clock::duration> until_client_vfo_choice(const RadioApp& app,
                                                                           std::chrono::steady_clock::time_point now);
