#pragma once
// The values of one memories row as they are bound: shared by the memory operations, the seed
// list and the CSV import (which stores its mode text and data flag as read).
#include <cstdint>
#include <string_view>

#include "common/result.hpp"
#include "database/sqlite_connection.hpp"

namespace StationDb {

struct MemoryRow {
    std::string_view category;
    std::string_view name;
    std::uint64_t frequency = 0;
    std::string_view mode;
    std::int64_t is_data = 0;
    std::int64_t filter = 1;
    std::int64_t preamp = 0;
};

// Binds ?1-?7 in column order; fails on a frequency above INT64_MAX.
Status bind_memory_row(Statement& statement, const MemoryRow& row);

// Binds, runs and resets a prepared Sql::insert_memory statement.
Status insert_memory_row(Statement& insert, const MemoryRow& row);

}  // namespace StationDb
