/*
 * Checks what initialize_database leaves on disk and returns, from several starting points: no
 * file, an older table, a database already set up, an emptied table, and paths or files that
 * cannot be used. Each test arranges the starting point with raw SQL or file operations, calls
 * initialize_database, then compares the returned memories with what separate queries read from
 * the file. The failure cases expect empty lists and failed statuses rather than exceptions.
 */
#include <algorithm>

#include "storage_test_support.hpp"

namespace {

// The expected order of the four categories follows from their first bytes: E2 8F, E2 9C, F0 9F
// 93, F0 9F 94.
const std::string time_signals = "\xE2\x8F\xB0 SIGNAUX HORAIRES";
const std::string aviation = "\xE2\x9C\x88\xEF\xB8\x8F AVIATION & VOLMET";
const std::string broadcast = "\xF0\x9F\x93\xBB RADIODIFFUSION (SWL)";
// The literal is split after \x89 because a hex escape swallows every hex digit that follows, and
// the next letter, C, is one.
const std::string emergency = "\xF0\x9F\x94\xB4 URGENCE & S\xC3\x89" "CURIT\xC3\x89 HF";

// Only neighbouring repeats are merged. A category whose memories were not kept together would
// show up twice and fail the comparison.
std::vector<std::string> categories_in_order(const std::vector<MemoryRecord>& memories) {
    std::vector<std::string> categories;
    for (const MemoryRecord& memory : memories)
        if (categories.empty() || categories.back() != memory.category) categories.push_back(memory.category);
    return categories;
}

// Keeps the order of the list, so the result also shows how a category is sorted inside.
std::vector<std::uint64_t> frequencies_in(const std::vector<MemoryRecord>& memories, const std::string& category) {
    std::vector<std::uint64_t> frequencies;
    for (const MemoryRecord& memory : memories)
        if (memory.category == category) frequencies.push_back(memory.frequency);
    return frequencies;
}

// SQLite rewrites a table's stored text when a column is added, so comparing these texts reveals a
// repeated migration as well as new tables.
std::vector<std::string> schema_text() {
    return query_column("SELECT sql FROM sqlite_master ORDER BY name");
}

using SchemaTest = StorageTest;

TEST_F(SchemaTest, FirstStartCreatesTablesIndexAndSeed) {
    const std::vector<MemoryRecord> memories = StationDb::initialize_database();

    EXPECT_TRUE(std::filesystem::is_regular_file(directory() / "memories.db"));
    EXPECT_EQ(query_column("SELECT name FROM sqlite_master WHERE name NOT LIKE 'sqlite_%' ORDER BY name"),
              (std::vector<std::string>{"cw_memories", "eibi", "idx_eibi_freq", "memories", "settings"}));

    // Ids 1 to 23 follow the seed order.
    EXPECT_EQ(query_column("SELECT id || ':' || frequency FROM memories ORDER BY id"),
              (std::vector<std::string>{"1:2182000",   "2:8414500",   "3:4125000",   "4:10000000",  "5:5000000",
                                        "6:15000000",  "7:7850000",   "8:3330000",   "9:4996000",   "10:14996000",
                                        "11:5505000",  "12:8957000",  "13:5450000",  "14:6604000",  "15:3476000",
                                        "16:6070000",  "17:3985000",  "18:11995000", "19:13645000", "20:15300000",
                                        "21:6005000",  "22:5960000",  "23:9900000"}));

    // The list runs by category bytes, then frequency.
    ASSERT_EQ(memories.size(), 23u);
    // The seed order differs from this: id 1 is an emergency frequency, yet that category comes
    // last in the list.
    EXPECT_EQ(categories_in_order(memories),
              (std::vector<std::string>{time_signals, aviation, broadcast, emergency}));
    // These are ids 4 to 10, seeded as 10000000, 5000000, 15000000 and so on, and returned by
    // ascending frequency.
    EXPECT_EQ(frequencies_in(memories, time_signals),
              (std::vector<std::uint64_t>{3330000, 4996000, 5000000, 7850000, 10000000, 14996000, 15000000}));

    // One seeded record compared in full: data mode off, filter 1, preamp 1. A migrated row gets
    // preamp 0 instead.
    const MemoryRecord distress{1, emergency, "D\xC3\xA9tresse Marine (Fr\xC3\xA9q d'appel mondiale)", 2182000, ic7300::Mode::usb,
                                false, 1, 1};
    EXPECT_EQ(memories.back().category, emergency);
    EXPECT_NE(std::find(memories.begin(), memories.end(), distress), memories.end());
}

// A table from before is_data, filter and preamp existed gains them at the end, with 0, 1 and 0
// for the old rows. Because it already holds memories, the 23 seed rows are not added.
TEST_F(SchemaTest, MigratesFiveColumnTableWithoutSeeding) {
    run_sql("CREATE TABLE memories (id INTEGER PRIMARY KEY AUTOINCREMENT, category TEXT NOT NULL, "
            "name TEXT NOT NULL, frequency INTEGER NOT NULL, mode TEXT NOT NULL);"
            "INSERT INTO memories (category, name, frequency, mode) VALUES ('A', 'one', 7100000, 'LSB'),"
            "('B', 'two', 14200000, 'USB');");

    const std::vector<MemoryRecord> memories = StationDb::initialize_database();

    EXPECT_EQ(query_column("SELECT name FROM pragma_table_info('memories')"),
              (std::vector<std::string>{"id", "category", "name", "frequency", "mode", "is_data", "filter", "preamp"}));
    EXPECT_EQ(memories, (std::vector<MemoryRecord>{{1, "A", "one", 7100000, ic7300::Mode::lsb, false, 1, 0},
                                                   {2, "B", "two", 14200000, ic7300::Mode::usb, false, 1, 0}}));
    // Reads the stored values themselves, apart from the record reader. A NULL in any of the three
    // columns would make the whole concatenation NULL instead of "010".
    EXPECT_EQ(query_column("SELECT is_data || filter || preamp FROM memories"),
              (std::vector<std::string>{"010", "010"}));
}

TEST_F(SchemaTest, SecondInitializationChangesNothing) {
    const std::vector<MemoryRecord> first = StationDb::initialize_database();
    // Taken before the second call, so that there is something to compare the schema with
    // afterwards.
    const std::vector<std::string> schema = schema_text();

    EXPECT_EQ(StationDb::initialize_database(), first);
    EXPECT_EQ(schema_text(), schema);
    EXPECT_EQ(count_rows("memories"), 23);
}

// An empty memories table is seeded again even if it existed before. The ids go on at 24 because
// AUTOINCREMENT never hands out a used id again; without it SQLite would restart at 1 in an empty
// table.
TEST_F(SchemaTest, EmptiedTableIsReseededWithNewIds) {
    StationDb::initialize_database();
    run_sql("DELETE FROM memories");

    const std::vector<MemoryRecord> memories = StationDb::initialize_database();

    ASSERT_EQ(memories.size(), 23u);
    EXPECT_EQ(query_column("SELECT MIN(id) || '-' || MAX(id) FROM memories"), (std::vector<std::string>{"24-46"}));
}

// Write-ahead logging is recorded in the database file itself, so it also holds for connections
// opened later.
TEST_F(SchemaTest, FileEndsUpInWriteAheadLogMode) {
    StationDb::initialize_database();
    EXPECT_EQ(query_column("PRAGMA journal_mode"), (std::vector<std::string>{"wal"}));
}

// SQLite ignores case in column names, but this check does not. "station" is a column of eibi and
// is not found, since the check looks at memories alone.
TEST_F(SchemaTest, ColumnExistsComparesNamesExactly) {
    StationDb::initialize_database();
    auto connection = StationDb::open_connection();
    ASSERT_TRUE(connection.ok());
    EXPECT_TRUE(StationDb::column_exists(connection.value(), "filter"));
    EXPECT_FALSE(StationDb::column_exists(connection.value(), "FILTER"));
    EXPECT_FALSE(StationDb::column_exists(connection.value(), "station"));
}

// No path for memories.db can be created: the start goes on with an empty list.
TEST_F(SchemaTest, UnusableDirectoryGivesEmptyList) {
    // A directory occupies the database's name, so SQLite cannot open or create a file there.
    std::filesystem::create_directory("memories.db");
    EXPECT_TRUE(StationDb::initialize_database().empty());
    EXPECT_TRUE(StationDb::load_settings().empty());
    EXPECT_FALSE(StationDb::open_connection().ok());

    std::filesystem::create_directory("gone");
    // The directory must be entered before it is removed. After that, relative paths such as
    // memories.db have nowhere to be created.
    std::filesystem::current_path("gone");
    // With an error code, a refused removal returns false and the test can skip its second half
    // instead of ending in an exception.
    std::error_code kept;
    // Windows keeps a process's working directory from being removed.
    if (!std::filesystem::remove(directory() / "gone", kept)) GTEST_SKIP() << "the working directory stays: " << kept.message();
    EXPECT_TRUE(StationDb::initialize_database().empty());
    EXPECT_FALSE(StationDb::save_settings({{"a", "b"}}).ok());
}

TEST_F(SchemaTest, FileThatIsNotADatabaseIsLeftAlone) {
    // SQLite recognises its files by a fixed header, which these bytes lack, so it refuses the
    // file instead of treating it as new.
    const std::string bytes = std::string(4096, 'k') + "not a database";
    write_bytes("memories.db", bytes);

    EXPECT_TRUE(StationDb::initialize_database().empty());
    EXPECT_TRUE(StationDb::list_memories().empty());
    EXPECT_FALSE(StationDb::insert_memory("c", "n", 7100000, ic7300::Mode::usb, false, 1, 0).ok());
    // Neither the start, nor the reading, nor the attempted insert may have changed a single byte.
    EXPECT_EQ(read_bytes("memories.db"), bytes);
}

}  // namespace
