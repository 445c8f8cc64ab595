#pragma once
// Another program writing to memories.db: a connection of its own in the middle of a write
// transaction, rolled back when dropped.
#include <gtest/gtest.h>

#include "database/sqlite_connection.hpp"

class WriteLock {
public:
    // `begin` is "BEGIN IMMEDIATE" or "BEGIN EXCLUSIVE".
    explicit WriteLock(const char* begin = "BEGIN IMMEDIATE") : connection_(StationDb::open_connection().value()) {
        EXPECT_TRUE(connection_.execute(begin).ok());
        EXPECT_TRUE(connection_.execute("INSERT INTO settings (key, value) VALUES ('holder', 'x')").ok());
    }
    ~WriteLock() { (void)connection_.execute("ROLLBACK"); }
    WriteLock(const WriteLock&) = delete;
    WriteLock& operator=(const WriteLock&) = delete;

private:
    Connection connection_;
};
