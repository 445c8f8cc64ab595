// Another program holding memories.db's write lock: every write waits out the busy timeout, then
// fails, says so, and leaves the file as it was.
#include <chrono>
#include <functional>
#include <future>

#include "database/schedule_download.hpp"
#include "storage_test_support.hpp"
#include "write_lock.hpp"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// SQLite's own text for a busy database, which the writes returning a Status pass on unchanged.
constexpr const char* kLocked = "database is locked";

// Flattens a Status to text so that it can be compared in the same table as the schedule import,
// which already returns a message.
std::string outcome(const Status& status) { return status.ok() ? "success" : status.error(); }

struct Write {
    const char* name;
    std::function<std::string()> run;
    std::string expected;
};

// The table is built once and lives until the program ends, so the references to its entries held
// by the running tasks stay valid.
const std::vector<Write>& writes() {
    static const std::vector<Write> table = {
        {"memory save", [] { return outcome(StationDb::insert_memory("c", "n", 7100000, ic7300::Mode::usb, false, 1, 0)); }, kLocked},
        {"memory edit", [] { return outcome(StationDb::update_memory(1, "c", "n", 7100000, ic7300::Mode::usb, false, 1, 0)); }, kLocked},
        {"memory deletion", [] { return outcome(StationDb::delete_memory(1)); }, kLocked},
        {"settings snapshot", [] { return outcome(StationDb::save_settings({{"frequency", "3650000"}, {"mode", "AM"}})); },
         kLocked},
        {"schedule download import",
         [] { return StationDb::import_schedule_text("kHz;\n6070;0000-2400;;D;Channel 292;E;Eu\n", {}); },
         "Erreur : memories.db verrouillé."},
        {"schedule restore", [] { return outcome(StationDb::import_schedule_csv("eibi_backup.csv")); }, kLocked},
        {"memories restore", [] { return outcome(StationDb::import_memories_csv("memories_backup.csv")); }, kLocked},
        {"settings restore", [] { return outcome(StationDb::import_settings_csv("settings_backup.csv")); }, kLocked},
    };
    return table;
}

// The parameter is the SQL statement with which the other connection opens its transaction and
// takes the lock.
class LockedDatabaseTest : public StorageTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(LockedDatabaseTest, WritesWaitThenFailAndChangeNothing) {
    StationDb::initialize_database();
    ASSERT_EQ(StationDb::import_schedule_text("kHz;\n5960;0000-2400;;CAN;KBC;E;NAm\n9900;0000-2400;;USA;VOA;E;Af\n", {}),
              "Succès ! 2 stations enregistrées.");
    ASSERT_TRUE(StationDb::save_settings({{"frequency", "7100000"}, {"mode", "USB"}}));
    // The three backups must exist before the lock is taken, because the restore entries in the
    // table read these file names.
    ASSERT_TRUE(StationDb::export_settings_csv("settings_backup.csv").ok());
    ASSERT_TRUE(StationDb::export_memories_csv("memories_backup.csv").ok());
    ASSERT_TRUE(StationDb::export_schedule_csv("eibi_backup.csv").ok());
    // This comes after the export, so the memories backup may hold more rows than the table. It
    // also fixes the count of 20 that the read under the lock expects.
    run_sql("DELETE FROM memories WHERE id > 20");
    const std::vector<std::string> tables = {"eibi", "memories", "settings"};
    std::vector<std::vector<std::string>> before;
    for (const auto& table : tables) before.push_back(table_rows(table));

    {
        const WriteLock lock(GetParam());
        // All at once, so that the test waits out one busy timeout rather than one per write.
        std::vector<std::future<std::pair<std::string, Clock::duration>>> running;
        // The async policy gives each write its own thread at once. A deferred task would only
        // start inside get(), and the waits would then add up.
        for (const Write& write : writes())
            running.push_back(std::async(std::launch::async, [&write] {
                // Each task times itself, so collecting the results in table order does not
                // distort the later durations.
                const auto start = Clock::now();
                std::string said = write.run();
                return std::make_pair(std::move(said), Clock::now() - start);
            }));
        for (std::size_t i = 0; i < running.size(); ++i) {
            const auto [said, waited] = running[i].get();
            EXPECT_EQ(said, writes()[i].expected) << writes()[i].name;
            // The busy timeout is 5 s; a write must not wait it out more than once or twice.
            EXPECT_GE(waited, 4500ms) << writes()[i].name;
            // Two full timeouts make 10 s, which still passes; a third would reach 15 s and fail.
            EXPECT_LT(waited, 12s) << writes()[i].name;
        }
        // Reading goes on meanwhile.
        EXPECT_EQ(StationDb::list_memories().size(), 20u);
    }
    // The lock is released by now, so these checks see the file as the failed writes left it.
    EXPECT_EQ(integrity_check(), "ok");
    for (std::size_t i = 0; i < tables.size(); ++i) EXPECT_EQ(table_rows(tables[i]), before[i]) << tables[i];
    // The same text was refused under the lock, so its success here shows that the lock alone was
    // in the way and that no failed write left a transaction open.
    EXPECT_EQ(StationDb::import_schedule_text("kHz;\n6070;0000-2400;;D;Channel 292;E;Eu\n", {}),
              "Succès ! 1 stations enregistrées.");
}

// The read under the lock must succeed for both statements. With a rollback journal an exclusive
// transaction would shut readers out, so that check depends on write-ahead logging.
INSTANTIATE_TEST_SUITE_P(Transactions, LockedDatabaseTest, ::testing::Values("BEGIN IMMEDIATE", "BEGIN EXCLUSIVE"));

}  // namespace
