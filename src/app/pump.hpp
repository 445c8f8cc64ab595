#pragma once
// One turn of the application outside the window's own input: what the background threads
// reported is folded in (link events, download texts, network clients' requests), and what is
// due is done (a reconnection attempt, a client's VFO choice, noticing silent sweeps). The
// window loop runs it on every wake-up and decides from its result whether to draw.
#include <optional>
#include <string>

#include "app/radio_app.hpp"
#include "app/shown_change.hpp"

struct PumpResult {
    ShownChange shown = ShownChange::none;  // what the window shows changed
    bool taken = false;        // something came from a background thread: more may wait behind it
    bool sweep_taken = false;  // a scope sweep came
    std::optional<Clock::time_point> next_run;  // when something falls due, if anything waits
};

// Applies one event to the application. Guarded readings within the echo guard are dropped.
// What it changed of what the window shows: a reading equal to what is shown changes nothing.
ShownChange apply_link_event(RadioApp& app, const LinkEvent& event, Clock::time_point now,
                             std::optional<std::string>& link_lost_text);

// Takes one download progress text, drains every link event, handles a lost link (and reopens
// it when due), refreshes the lookups once when the frequency changed, answers the network
// clients' requests and watches the sweeps' silence.
PumpResult pump(RadioApp& app, Clock::time_point now);
