/*
 * Decides whether a clock time lies within a "start-end" range of HHMM numbers, both ends
 * included. Times compare as hour * 100 + minute, and a range whose end is below its start runs
 * past midnight.
 */
#include "database/number_text.hpp"
#include "database/station_db.hpp"

namespace StationDb {

bool is_on_air(std::string_view time, unsigned hour, unsigned minute) {
    const std::size_t dash = time.find('-');
    if (dash == std::string_view::npos || time.find('-', dash + 1) != std::string_view::npos) return false;
    const auto read_hhmm = [](std::string_view piece) {
        return parse_unsigned<std::uint32_t>(piece).value_or(0);
    };
    const std::uint64_t start = read_hhmm(time.substr(0, dash));
    const std::uint64_t end = read_hhmm(time.substr(dash + 1));
    const std::uint64_t now = std::uint64_t{hour} * 100 + minute;
    if (end < start) return now >= start || now <= end;
    return start <= now && now <= end;
}

}  // namespace StationDb
