#pragma once
// One settings upsert on a prepared Sql::upsert_setting statement: shared by the batch save and
// the line-by-line CSV import.
#include <string_view>

#include "common/result.hpp"
#include "database/sqlite_connection.hpp"

namespace StationDb {

// Binds key and value as text, runs and resets the statement.
Status upsert_setting(Statement& upsert, std::string_view key, std::string_view value);

}  // namespace StationDb
