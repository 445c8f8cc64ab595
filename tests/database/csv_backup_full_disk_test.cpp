// A full disk during an export, made with the POSIX file size limit.
#include "database/station_db.hpp"
#include "file_size_limit.hpp"
#include "storage_test_support.hpp"

namespace {

TEST_F(StorageTest, FailedExportKeepsTheLastGoodBackup) {
    StationDb::initialize_database();
    // 600 rows with names padded to 100 digits make over 116 bytes a line, about 70,000 in all,
    // well past the 48 KiB limit set below.
    run_sql("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 600) "
            "INSERT INTO memories (category, name, frequency, mode) "
            "SELECT 'Bulk', printf('%0100d', i), 7000000 + i, 'AM' FROM n");
    ASSERT_TRUE(StationDb::export_memories_csv("memories_backup.csv").ok());
    const std::string good = read_bytes("memories_backup.csv");
    ASSERT_GT(good.size(), 64'000u);
    // Without the seeded rows a new export differs from the good one, so the final comparison can
    // tell a replaced file from an old one. The bulk rows alone still exceed the limit.
    run_sql("DELETE FROM memories WHERE category <> 'Bulk'");

    Status exported;
    {
        const FileSizeLimit disk_full(48 * 1024);
        exported = StationDb::export_memories_csv("memories_backup.csv");
    }
    ASSERT_FALSE(exported.ok());
    EXPECT_EQ(exported.error(), "File too large");
    EXPECT_EQ(read_bytes("memories_backup.csv"), good);
    EXPECT_FALSE(std::filesystem::exists("memories_backup.csv.tmp"));

    // The limit ended with the block above, so the same export now succeeds.
    ASSERT_TRUE(StationDb::export_memories_csv("memories_backup.csv").ok());
    EXPECT_NE(read_bytes("memories_backup.csv"), good);
    EXPECT_FALSE(std::filesystem::exists("memories_backup.csv.tmp"));
}

}  // namespace
