#pragma once
// One eibi row as read back (frequency, station, time, language, target) and as inserted:
// shared by the lookups, the schedule import and the schedule CSV backup.
#include <cstdint>
#include <optional>
#include <string_view>

#include "database/sqlite_connection.hpp"
#include "database/station_db.hpp"

namespace StationDb {

// Nothing when the frequency is not a non-negative integer or a text column is not text.
std::optional<EibiStation> read_station(const Statement& row);

struct StationRow {
    std::uint64_t frequency = 0;
    std::string_view station;
    std::string_view time;
    std::string_view language;
    std::string_view target;
};

// Binds, runs and resets a prepared Sql::insert_station statement. A frequency above INT64_MAX
// cannot be bound and fails.
Status insert_station_row(Statement& insert, const StationRow& row);

}  // namespace StationDb
