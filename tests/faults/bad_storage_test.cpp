// memories.db that is not a database, a working directory the program may not write to, and a
// disk that fills up during a backup: the program starts, draws and reports, and never replaces a
// good file with a worse one.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "app/csv_actions.hpp"
#include "app_fixture.hpp"
#include "app/memory_form.hpp"
#include "app/radio_app.hpp"
#include "file_size_limit.hpp"
#include "forked_child.hpp"
#include "gui/panels/floating_windows.hpp"
#include "temp_workdir.hpp"
#include "ui_harness.hpp"

namespace {

namespace fs = std::filesystem;

// Ties a table to the two names the tests reach it by: `id` completes the button labels, as in
// "Exporter##memories", and `path` is the backup's name relative to the working directory.
struct Section {
    CsvTable table;
    const char* id;
    const char* path;
};

// The order counts: one test pairs `backups[i]` with `kSections[i]`, another expects its messages
// in this sequence.
const Section kSections[] = {
    {CsvTable::settings, "settings", "settings_backup.csv"},
    {CsvTable::memories, "memories", "memories_backup.csv"},
    {CsvTable::schedule, "eibi", "eibi_backup.csv"},
};

// Rows in every table, enough that each backup is well over `kDiskRoom`.
constexpr rlim_t kDiskRoom = 48 * 1024;

// Call it after `start()`, as its inserts need existing tables. Each row carries a number padded
// to 100 digits, so 600 rows give at least 60,000 bytes per backup, above the 49,152 of
// `kDiskRoom`.
void fill_every_table() {
    auto connection = StationDb::open_connection();
    ASSERT_TRUE(connection.ok());
    for (const char* sql : {
             "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 600) "
             "INSERT INTO memories (category, name, frequency, mode) SELECT 'Bulk', printf('%0100d', i), 7000000 + i, 'AM' FROM n",
             "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 600) "
             "INSERT INTO settings (key, value) SELECT printf('key%d', i), printf('%0100d', i) FROM n",
             "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 600) "
             "INSERT INTO eibi (frequency, station, time, language, target) "
             "SELECT 6000000 + i, printf('%0100d', i), '0000-2400', 'E', 'Eu' FROM n",
         })
        ASSERT_TRUE(connection.value().execute(sql).ok()) << sql;
}

class BadStorageTest : public ::testing::Test {
protected:
    // The app comes first because the harness is built on it. The CSV window must be open, and
    // drawn for two frames, before a test clicks its buttons.
    void start() {
        app.emplace(no_ports());
        ui.emplace(*app);
        ui->view.show_csv_window = true;
        ui->frames(2);
    }

    // Declared first, so destroyed last: the folder outlives the app and the harness that work in
    // it.
    TempWorkdir workdir;
    std::optional<RadioApp> app;
    std::optional<UiHarness> ui;
};

TEST_F(BadStorageTest, GarbageDatabaseStartsEmptyAndIsLeftAlone) {
    start();
    app->on_exit();  // the settings table is written at exit only
    for (const Section& s : kSections) ASSERT_TRUE(ui->click(kCsvWindowTitle, std::string("Exporter##") + s.id));
    app.reset();
    ui.reset();
    // SQLite's side files belong to the old database; left behind, they could be applied to the
    // file that replaces it. Removing one that does not exist is no error.
    for (const char* part : {"memories.db-wal", "memories.db-shm"}) fs::remove(part);
    // These 8,208 bytes lack the header that opens an SQLite file, so SQLite reports that it is
    // not a database.
    const std::string garbage = std::string(8192, '\x5A') + "no database here";
    write_bytes("memories.db", garbage);
    std::vector<std::string> backups;
    for (const Section& s : kSections) backups.push_back(read_bytes(s.path));

    start();
    EXPECT_TRUE(app->lists.memories.empty());
    EXPECT_EQ(app->state.frequency, 14'074'000u);
    for (std::size_t i = 0; i < std::size(kSections); ++i) {
        SCOPED_TRACE(kSections[i].id);
        ASSERT_TRUE(ui->click(kCsvWindowTitle, std::string("Exporter##") + kSections[i].id));
        EXPECT_EQ(app->csv.status, "\tErreur : file is not a database");
        EXPECT_EQ(read_bytes(kSections[i].path), backups[i]);
        ASSERT_TRUE(ui->click(kCsvWindowTitle, std::string("Importer##") + kSections[i].id));
        EXPECT_EQ(app->csv.status, "\tErreur : file is not a database");
    }
    // Leaving also writes the settings, so the comparison below covers that write as well as the
    // refused imports.
    app->on_exit();
    EXPECT_EQ(read_bytes("memories.db"), garbage);
}

TEST_F(BadStorageTest, FullDiskDuringAnExportKeepsTheLastGoodBackup) {
    start();
    fill_every_table();
    for (const Section& s : kSections) {
        SCOPED_TRACE(s.id);
        export_csv(*app, s.table);
        const std::string good = read_bytes(s.path);
        // Checks the premise: a backup smaller than the limit would be written whole and the test
        // would prove nothing.
        ASSERT_GT(good.size(), kDiskRoom);
        {
            // The braces confine the limit to this one click. A write beyond a process's file size
            // limit fails with EFBIG, whose text is "File too large".
            const FileSizeLimit disk_full(kDiskRoom);
            ASSERT_TRUE(ui->click(kCsvWindowTitle, std::string("Exporter##") + s.id));
        }
        EXPECT_EQ(app->csv.status, "\tErreur : File too large");
        EXPECT_EQ(read_bytes(s.path), good);
        EXPECT_FALSE(fs::exists(std::string(s.path) + ".tmp"));
    }
}

// Started in a directory it may only read, the program runs without its files: no memories
// (the database cannot be opened without its side files), every write refused with a message.
TEST_F(BadStorageTest, ReadOnlyWorkingDirectoryStartsAndRefusesEveryWrite) {
    start();
    for (const Section& s : kSections) export_csv(*app, s.table);
    app->on_exit();
    app.reset();
    ui.reset();
    std::vector<std::string> before;
    for (const char* file : {"memories.db", "settings_backup.csv", "memories_backup.csv", "eibi_backup.csv"})
        before.push_back(read_bytes(file));
    fs::permissions(workdir.path(), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);

    // The forked child changes only its own copy of memory, so its messages come back through a
    // pipe.
    int report[2];
    ASSERT_EQ(pipe(report), 0);
    const pid_t child = fork_child([&] {
        // Root may write anywhere: the child gives up its rights first.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) return 2;
        // Built after the rights are dropped, so that its file accesses are made without root's
        // power to write anywhere.
        RadioApp read_only(no_ports());
        std::string said;
        for (const Section& s : kSections) {
            export_csv(read_only, s.table);
            said += read_only.csv.status + "\n";
        }
        read_only.memory_form.name = "Balise";
        read_only.memory_form.frequency = "14.1";
        save_memory_form(read_only);
        said += read_only.status_text + "\n";
        read_only.on_exit();
        // A result of 3 marks messages not written whole, 2 rights that could not be given up, and
        // 0 success.
        return write(report[1], said.data(), said.size()) == static_cast<ssize_t>(said.size()) ? 0 : 3;
    });
    ASSERT_GT(child, 0);
    // With the parent's write end closed, the read below meets end of file instead of blocking if
    // the child wrote nothing.
    close(report[1]);
    // Waiting before reading is possible because four short lines fit in the pipe's buffer.
    const int ended = wait_for_child(child);
    std::string said(4096, '\0');
    // A failed read returns -1, which becomes length 0.
    said.resize(static_cast<std::size_t>(std::max<ssize_t>(0, read(report[0], said.data(), said.size()))));
    close(report[0]);
    // Write permission returns before the checks, since deleting the folder's contents needs it.
    fs::permissions(workdir.path(), fs::perms::owner_write, fs::perm_options::add);

    EXPECT_EQ(ended, 0);
    EXPECT_EQ(said, "\tErreur : attempt to write a readonly database\n"
                    "\tErreur : attempt to write a readonly database\n"
                    "\tErreur : attempt to write a readonly database\n"
                    "Erreur : mémoire non enregistrée (attempt to write a readonly database)\n");
    std::size_t i = 0;
    for (const char* file : {"memories.db", "settings_backup.csv", "memories_backup.csv", "eibi_backup.csv"})
        EXPECT_EQ(read_bytes(file), before[i++]) << file;
}

}  // namespace
