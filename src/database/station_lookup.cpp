#include "database/station_lookup.hpp"

#include <limits>
#include <string>

#include "database/number_text.hpp"
#include "database/sql_text.hpp"
#include "database/station_rows.hpp"

namespace {

constexpr std::uint64_t near_half_width = 2'000;
constexpr std::uint64_t search_half_width = 10'000;
constexpr std::uint64_t browse_half_width = 100'000;
constexpr std::int64_t search_limit = 50;
constexpr std::int64_t no_limit = -1;  // SQLite reads a negative LIMIT as none

}  // namespace

struct StationLookup::Prepared {
    Connection connection;
    Statement window;   // ?1 <= frequency <= ?2, the first ?3 by frequency
    Statement by_name;  // station LIKE ?1, the first ?2 by frequency
};

StationLookup::StationLookup() = default;
StationLookup::~StationLookup() = default;

std::vector<EibiStation> StationLookup::stations_near(std::uint64_t frequency) {
    return stations_around(frequency, near_half_width, no_limit);
}

std::vector<EibiStation> StationLookup::search_stations(std::string_view text, std::uint64_t frequency) {
    if (StationDb::trim_white_space(text).empty()) return stations_around(frequency, browse_half_width, search_limit);
    if (const auto kilohertz = StationDb::parse_decimal_float(text))
        return stations_around(StationDb::hertz_from_kilohertz(*kilohertz), search_half_width, search_limit);
    // The operator's % and _ act as LIKE wildcards; the text is bound, never spliced into SQL.
    std::string pattern = "%";
    pattern.append(text).push_back('%');
    return run(&Prepared::by_name, [&](Statement& query) {
        return query.bind_text(1, pattern) && query.bind_integer(2, search_limit);
    });
}

std::vector<EibiStation> StationLookup::stations_around(std::uint64_t centre, std::uint64_t half_width,
                                                        std::int64_t limit) {
    const std::uint64_t max = std::numeric_limits<std::uint64_t>::max();
    const std::uint64_t low = centre > half_width ? centre - half_width : 0;
    const std::uint64_t high = centre > max - half_width ? max : centre + half_width;
    return run(&Prepared::window, [&](Statement& query) {
        return query.bind_unsigned(1, low) && query.bind_unsigned(2, high) && query.bind_integer(3, limit);
    });
}

// A binding that fails (a bound beyond SQLite's integers) gives an empty list and keeps the
// connection. An error while stepping keeps the rows read so far and drops the connection, to be
// opened anew by the next lookup.
template <typename Bind>
std::vector<EibiStation> StationLookup::run(Statement Prepared::*query, Bind bind) {
    std::vector<EibiStation> stations;
    Prepared* lookups = prepared();
    if (lookups == nullptr) return stations;
    Statement& statement = lookups->*query;
    Statement::Step step = Statement::Step::Done;
    if (bind(statement))
        while ((step = statement.step()) == Statement::Step::Row)
            if (auto station = StationDb::read_station(statement)) stations.push_back(std::move(*station));
    // No read transaction may outlive the lookup: it would hide what other connections commit
    // and hold back the checkpoints of their log.
    statement.reset();
    if (step == Statement::Step::Error) prepared_.reset();
    return stations;
}

StationLookup::Prepared* StationLookup::prepared() {
    // A file deleted or replaced under its name: the kept connection would go on reading the old one.
    if (prepared_ && prepared_->connection.file_moved()) prepared_.reset();
    if (prepared_) return prepared_.get();

    // Creating memories.db is initialize_database's work, not a lookup's.
    auto connection = StationDb::open_connection(StationDb::IfMissing::fail);
    if (!connection) return nullptr;
    const std::string select = StationDb::Sql::select_stations;
    auto window = connection.value().prepare(
        (select + " WHERE frequency >= ?1 AND frequency <= ?2 ORDER BY frequency ASC LIMIT ?3").c_str());
    auto by_name = connection.value().prepare((select + " WHERE station LIKE ?1 ORDER BY frequency ASC LIMIT ?2").c_str());
    if (!window || !by_name) return nullptr;
    prepared_ = std::make_unique<Prepared>(std::move(connection).value(), std::move(window).value(),
                                           std::move(by_name).value());
    return prepared_.get();
}
