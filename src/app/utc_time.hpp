#pragma once
// The UTC clock the schedule's on-air marks and the status bar read.
#include <cstdint>

struct UtcTime {
    unsigned hour = 0;
    unsigned minute = 0;
};

// Hour and minute of a count of seconds since 1970-01-01 UTC (negative counts read as 0).
UtcTime utc_time_of(std::int64_t seconds_since_epoch);
