/*
 * Reduces seconds to hour and minute of the day, dropping the date.
 */
#include "app/utc_time.hpp"

UtcTime utc_time_of(std::int64_t seconds) {
    if (seconds < 0) seconds = 0;
    return {static_cast<unsigned>((seconds / 3600) % 24), static_cast<unsigned>((seconds / 60) % 60)};
}
