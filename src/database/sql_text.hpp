/*
 * Sets the parameter numbers and column order that the binding and reading code has to follow, so
 * both sides must change together.
 */
#pragma once
// SQL statements used by more than one storage operation.

namespace StationDb::Sql {

inline constexpr const char* insert_memory =
    "INSERT INTO memories (category, name, frequency, mode, is_data, filter, preamp) "
    "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)";

inline constexpr const char* insert_station =
    "INSERT INTO eibi (frequency, station, time, language, target) VALUES (?1, ?2, ?3, ?4, ?5)";

// Ends without a condition, so that each lookup can append its own WHERE and ORDER BY.
inline constexpr const char* select_stations = "SELECT frequency, station, time, language, target FROM eibi";

inline constexpr const char* upsert_setting =
    "INSERT INTO settings (key, value) VALUES (?1, ?2) "
    "ON CONFLICT(key) DO UPDATE SET value = excluded.value";

}  // namespace StationDb::Sql
