#pragma once
// Each storage test runs in a fresh temporary working directory, where memories.db lives.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "database/station_db.hpp"
#include "temp_workdir.hpp"

class StorageTest : public ::testing::Test {
protected:
    const std::filesystem::path& directory() const { return workdir_.path(); }

private:
    TempWorkdir workdir_;
};

// Runs SQL on its own connection; a failure fails the test.
void run_sql(const std::string& sql);
// The first column of every result row, read as text (NULL reads as "NULL").
std::vector<std::string> query_column(const std::string& sql);
std::int64_t count_rows(const std::string& table);
// Every row of a table, each value as SQL quotes it (texts and blobs byte for byte), in id order.
std::vector<std::string> table_rows(const std::string& table);
// What "PRAGMA integrity_check" answers: "ok" for a sound file.
std::string integrity_check();
