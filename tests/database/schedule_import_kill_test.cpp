// The program killed outright while the schedule import has written everything but not yet
// committed: the next start finds the schedule exactly as it was, in a sound file.
#include <poll.h>
#include <signal.h>

#include <filesystem>

#include "database/schedule_download.hpp"
#include "forked_child.hpp"
#include "storage_test_support.hpp"

namespace {

std::string sample_lines(std::size_t count) {
    const std::string bytes = read_bytes(KESTRIN_EIBI_SAMPLE);
    std::size_t end = 0;
    for (std::size_t line = 0; line < count && end != std::string::npos; ++line) end = bytes.find('\n', end + 1);
    return bytes.substr(0, end);
}

// Large enough that the uncommitted rows overflow SQLite's page cache into the log on disk.
std::string repeated_sample(int times) {
    const std::string bytes = read_bytes(KESTRIN_EIBI_SAMPLE);
    std::string text;
    for (int i = 0; i < times; ++i) text += bytes;
    return text;
}

bool readable_within(int fd, int milliseconds) {
    pollfd waiting{fd, POLLIN, 0};
    return poll(&waiting, 1, milliseconds) == 1;
}

TEST_F(StorageTest, KilledImportLeavesTheScheduleAsItWas) {
    StationDb::initialize_database();
    ASSERT_EQ(StationDb::import_schedule_text(sample_lines(200), {}), "Succès ! 199 stations enregistrées.");
    ASSERT_TRUE(StationDb::save_settings({{"frequency", "7100000"}}));
    const std::vector<std::string> tables = {"eibi", "memories", "settings"};
    std::vector<std::vector<std::string>> before;
    for (const auto& table : tables) before.push_back(table_rows(table));
    const std::string big = repeated_sample(8);

    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork_child([&] {
        (void)StationDb::import_schedule_text(big, [&] {
            (void)!write(ready[1], "c", 1);
            for (;;) pause();
        });
        return 1;
    });
    ASSERT_GT(child, 0);
    close(ready[1]);
    const bool reached_commit = readable_within(ready[0], 120'000);
    close(ready[0]);
    // The rows are on disk, uncommitted, when the process dies.
    const auto log_size = std::filesystem::file_size("memories.db-wal");
    kill(child, SIGKILL);
    ASSERT_EQ(wait_for_child(child), 128 + SIGKILL);
    ASSERT_TRUE(reached_commit);
    EXPECT_GT(log_size, 1'000'000u);

    EXPECT_EQ(integrity_check(), "ok");
    for (std::size_t i = 0; i < tables.size(); ++i) EXPECT_EQ(table_rows(tables[i]), before[i]) << tables[i];
    // And the file takes the next import as usual.
    EXPECT_EQ(StationDb::import_schedule_text(sample_lines(11), {}), "Succès ! 10 stations enregistrées.");
    EXPECT_EQ(count_rows("eibi"), 10);
}

}  // namespace
