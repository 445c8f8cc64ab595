/*
 * Looks up stations in table eibi by frequency window or by name, and tells whether a broadcast
 * time covers a given moment. Both kinds of lookup end in query_stations, which opens a
 * connection, binds the parameters and collects the rows. Errors are not reported to the caller,
 * who sees an empty or shortened list.
 */
#include <limits>
#include <string>

#include "database/number_text.hpp"
#include "database/sql_text.hpp"
#include "database/station_rows.hpp"

namespace StationDb {
namespace {

// Half widths are in hertz, like the frequency column: 2 kHz on either side for stations_near, 10
// kHz around a typed frequency and 100 kHz when the search text is blank.
constexpr std::uint64_t near_half_width = 2'000;
constexpr std::uint64_t search_half_width = 10'000;
constexpr std::uint64_t browse_half_width = 100'000;

struct Window {
    std::uint64_t low;
    std::uint64_t high;
};

// Clamps both ends, because unsigned arithmetic would wrap: centre 1500 with half width 2000 gives
// 0 to 3500.
Window window_around(std::uint64_t centre, std::uint64_t half_width) {
    const std::uint64_t max = std::numeric_limits<std::uint64_t>::max();
    return {centre > half_width ? centre - half_width : 0,
            centre > max - half_width ? max : centre + half_width};
}

// Prepares the query, lets `bind` fill its parameters and reads every usable row. Any failure
// before the first row gives an empty list; an error while stepping keeps the rows read so far.
template <typename Bind>
std::vector<EibiStation> query_stations(const std::string& sql, Bind bind) {
    std::vector<EibiStation> stations;
    auto connection = open_connection();
    if (!connection) return stations;
    auto statement = connection.value().prepare(sql.c_str());
    if (!statement || !bind(statement.value())) return stations;
    while (statement.value().step() == Statement::Step::Row)
        if (auto station = read_station(statement.value())) stations.push_back(std::move(*station));
    return stations;
}

std::vector<EibiStation> stations_in(Window window, const char* limit) {
    const std::string sql = std::string(Sql::select_stations) +
                            " WHERE frequency >= ?1 AND frequency <= ?2 ORDER BY frequency ASC" + limit;
    return query_stations(sql, [&](Statement& query) {
        // bind_unsigned refuses values above SQLite's signed 64-bit range, so a search for "inf"
        // ends here with an empty list.
        return query.bind_unsigned(1, window.low) && query.bind_unsigned(2, window.high);
    });
}

}  // namespace

std::vector<EibiStation> stations_near(std::uint64_t frequency) {
    return stations_in(window_around(frequency, near_half_width), "");
}

std::vector<EibiStation> search_stations(std::string_view text, std::uint64_t frequency) {
    if (trim_white_space(text).empty()) return stations_in(window_around(frequency, browse_half_width), " LIMIT 50");
    // A text that reads as a number is taken as kilohertz, not as a name: "6070" searches from
    // 6060000 to 6080000 Hz.
    if (const auto kilohertz = parse_decimal_float(text))
        return stations_in(window_around(hertz_from_kilohertz(*kilohertz), search_half_width), " LIMIT 50");
    // The operator's % and _ act as LIKE wildcards; the text is bound, never spliced into SQL.
    std::string pattern = "%";
    pattern.append(text).push_back('%');
    return query_stations(std::string(Sql::select_stations) + " WHERE station LIKE ?1 ORDER BY frequency ASC LIMIT 50",
                          [&](Statement& query) { return static_cast<bool>(query.bind_text(1, pattern)); });
}

bool is_on_air(std::string_view time, unsigned hour, unsigned minute) {
    const std::size_t dash = time.find('-');
    if (dash == std::string_view::npos || time.find('-', dash + 1) != std::string_view::npos) return false;
    const auto read_hhmm = [](std::string_view piece) {
        // A piece that is not a number counts as 0, that is, midnight.
        return parse_unsigned<std::uint32_t>(piece).value_or(0);
    };
    const std::uint64_t start = read_hhmm(time.substr(0, dash));
    const std::uint64_t end = read_hhmm(time.substr(dash + 1));
    const std::uint64_t now = std::uint64_t{hour} * 100 + minute;
    // For 2200-0200 the end, 200, is below the start, 2200. At 01:30 now is 130 and passes the
    // second test; at 12:00 it is 1200 and fails both.
    if (end < start) return now >= start || now <= end;
    return start <= now && now <= end;
}

}  // namespace StationDb
