/*
 * Checks how memories are stored, listed, changed and deleted in the SQLite file. Rows written by
 * hand in SQL show how listing treats odd values, while the other database tests start from
 * initialize_database() and go through the public calls. Most results are read back with
 * list_memories(), so a write and its reading are checked together.
 */
#include <limits>

#include "storage_test_support.hpp"

namespace {

using MemoriesTest = StorageTest;

TEST_F(MemoriesTest, ModeTextsAndUnknownTextsReadAsAm) {
    using ic7300::Mode;
    const std::vector<std::pair<Mode, std::string>> known{
        {Mode::lsb, "LSB"}, {Mode::usb, "USB"}, {Mode::am, "AM"}, {Mode::cw, "CW"}, {Mode::fm, "FM"}};
    for (const auto& [code, text] : known) {
        EXPECT_EQ(StationDb::mode_text(code), text);
        EXPECT_EQ(StationDb::mode_from_text(text), code);
    }
    // Matching is exact: a different case or a trailing space is enough to lose the mode and fall
    // back to AM.
    for (const char* unknown : {"usb", "Usb", "", "RTTY", "USB "}) EXPECT_EQ(StationDb::mode_from_text(unknown), Mode::am) << unknown;
}

// Each row breaks one reading rule; the table has no declared types, so values stay as stored.
TEST_F(MemoriesTest, ListingAppliesTheReadingRules) {
    // This table stands in for the one initialize_database() would create. Without column types
    // SQLite converts nothing, so '1' stays a text and 7000008.5 a real. Ids run from 1 in the
    // order of the rows.
    run_sql("CREATE TABLE memories (id INTEGER PRIMARY KEY AUTOINCREMENT, category, name, frequency, mode, "
            "is_data, filter, preamp);"
            "INSERT INTO memories (category, name, frequency, mode, is_data, filter, preamp) VALUES"
            "('c', 'exact', 7000000, 'CW', 1, 3, 2),"
            "('c', 'lower-case mode', 7000001, 'usb', 0, 1, 0),"
            "('c', 'null mode', 7000002, NULL, 0, 1, 0),"
            "('c', 'null filter', 7000003, 'LSB', 0, NULL, 0),"
            "('c', 'preamp 300', 7000004, 'LSB', 0, 1, 300),"
            "('c', 'is_data 2', 7000005, 'LSB', 2, 1, 0),"
            "('c', 'is_data text', 7000006, 'LSB', '1', 'x', NULL),"
            "('c', 'negative frequency', -1, 'LSB', 0, 1, 0),"
            "('c', 'text frequency', 'abc', 'LSB', 0, 1, 0),"
            "(NULL, 'null category', 7000007, 'LSB', 0, 1, 0),"
            "('c', 'real frequency', 7000008.5, 'LSB', 0, 1, 0);");

    // Ids 3 and 8 to 11 are left out: a null mode or category, or a frequency that is not a
    // non-negative integer, drops the row. Lesser faults fall back to a default instead: filter
    // NULL or 'x' reads as 1, preamp 300 or NULL as 0. Only the integer 1 sets is_data, so 2 and
    // the text '1' both read as false.
    EXPECT_EQ(StationDb::list_memories(), (std::vector<MemoryRecord>{
                                              {1, "c", "exact", 7000000, ic7300::Mode::cw, true, 3, 2},
                                              {2, "c", "lower-case mode", 7000001, ic7300::Mode::am, false, 1, 0},
                                              {4, "c", "null filter", 7000003, ic7300::Mode::lsb, false, 1, 0},
                                              {5, "c", "preamp 300", 7000004, ic7300::Mode::lsb, false, 1, 0},
                                              {6, "c", "is_data 2", 7000005, ic7300::Mode::lsb, false, 1, 0},
                                              {7, "c", "is_data text", 7000006, ic7300::Mode::lsb, false, 1, 0},
                                          }));
}

TEST_F(MemoriesTest, InsertUpdateDeleteRoundTrip) {
    StationDb::initialize_database();
    // Removes the memories that initialization put in, so that the inserted one is alone in the
    // listing.
    run_sql("DELETE FROM memories");

    ASSERT_TRUE(StationDb::insert_memory("Cat", "Nom", 7100000, ic7300::Mode::fm, true, 2, 1).ok());
    const std::vector<MemoryRecord> inserted = StationDb::list_memories();
    ASSERT_EQ(inserted.size(), 1u);
    // The id is taken from the listing, since emptying a table need not restart its numbering at
    // 1.
    const std::int32_t id = inserted[0].id;
    EXPECT_EQ(inserted[0], (MemoryRecord{id, "Cat", "Nom", 7100000, ic7300::Mode::fm, true, 2, 1}));
    // Reads the raw columns to show that the mode is stored as its text and the flag as 1, which a
    // round trip through the same code would not reveal.
    EXPECT_EQ(query_column("SELECT mode || is_data FROM memories"), (std::vector<std::string>{"FM1"}));

    ASSERT_TRUE(StationDb::update_memory(id, "Autre", "Nouveau", 3650000, ic7300::Mode::lsb, false, 1, 0).ok());
    EXPECT_EQ(StationDb::list_memories(), (std::vector<MemoryRecord>{{id, "Autre", "Nouveau", 3650000, ic7300::Mode::lsb, false, 1, 0}}));

    ASSERT_TRUE(StationDb::delete_memory(id).ok());
    EXPECT_EQ(count_rows("memories"), 0);
}

// An UPDATE or DELETE that matches no row is a success in SQLite, and that result is passed on.
// The listing confirms that no other row was touched.
TEST_F(MemoriesTest, MissingIdsAreNotErrors) {
    const std::vector<MemoryRecord> before = StationDb::initialize_database();

    EXPECT_TRUE(StationDb::update_memory(999, "x", "y", 1, ic7300::Mode::usb, false, 1, 0).ok());
    EXPECT_TRUE(StationDb::delete_memory(999).ok());
    EXPECT_EQ(StationDb::list_memories(), before);
}

TEST_F(MemoriesTest, FrequencyBeyondSqliteIntegersFailsWithoutWriting) {
    const std::vector<MemoryRecord> before = StationDb::initialize_database();
    // SQLite integers are signed 64-bit, so the limit is 2^63-1. A plain conversion of this value,
    // 2^64-1, would store -1 instead of failing.
    constexpr std::uint64_t too_large = std::numeric_limits<std::uint64_t>::max();

    EXPECT_FALSE(StationDb::insert_memory("c", "n", too_large, ic7300::Mode::usb, false, 1, 0).ok());
    EXPECT_FALSE(StationDb::update_memory(before[0].id, "c", "n", too_large, ic7300::Mode::usb, false, 1, 0).ok());
    EXPECT_EQ(StationDb::list_memories(), before);

    // The largest storable frequency still goes in.
    EXPECT_TRUE(StationDb::insert_memory("c", "n", std::numeric_limits<std::int64_t>::max(), ic7300::Mode::usb, false, 1, 0).ok());
}

}  // namespace
