#pragma once
// The state side of each frame: what the background threads reported since the last frame is
// folded into the application before anything is drawn.
#include <cstdint>
#include <optional>
#include <string>

#include "app/radio_app.hpp"

struct UtcTime {
    unsigned hour = 0;
    unsigned minute = 0;
};

// Hour and minute of a count of seconds since 1970-01-01 UTC (negative counts read as 0).
UtcTime utc_time_of(std::int64_t seconds_since_epoch);

// Applies one event to the application. Guarded readings within the echo guard are dropped.
// Returns true when the event was a frequency reading that was applied.
bool apply_link_event(RadioApp& app, const LinkEvent& event, Clock::time_point now,
                      std::optional<std::string>& link_lost_text);

// Takes one download progress text, drains every link event, handles a lost link (and reopens
// it when asked), refreshes the lookups once when a frequency reading was applied, and answers
// the network clients' requests. True when an event, a text or a request was taken:
// the window should be drawn again at once, as the next progress text may be waiting.
bool run_frame_updates(RadioApp& app);
