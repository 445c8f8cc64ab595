// The CSV window's actions: status texts, and what a restore changes in the running application.
#include "app_fixture.hpp"

#include "app/csv_actions.hpp"

namespace {

constexpr CsvTable kTables[] = {CsvTable::settings, CsvTable::memories, CsvTable::schedule};

// The memories file has no id column, so a restored row cannot bring its old id back. Zeroing the
// ids lets two lists be compared on everything else, order included.
std::vector<MemoryRecord> without_ids(std::vector<MemoryRecord> memories) {
    for (MemoryRecord& memory : memories) memory.id = 0;
    return memories;
}

}  // namespace

using CsvActionsTest = AppTest;

TEST_F(CsvActionsTest, StatusTellsEachOutcome) {
    struct Case {
        CsvTable table;
        const char* exported;
        const char* imported;
    };
    const Case cases[] = {
        {CsvTable::settings, "Réglages exportés !", "Réglages importés !"},
        {CsvTable::memories, "Mémoires exportées !", "Mémoires restaurées !"},
        {CsvTable::schedule, "EiBi exportée !", "EiBi importée !"},
    };
    RadioApp app(no_ports());
    // Each table is exported before it is imported, because the import needs the file that the
    // export has just written in the empty directory.
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.table));
        // A reference into `app.csv`: assigning to `path` below redirects the next import or
        // export of this table.
        std::string& path = csv_path(app.csv, c.table);
        export_csv(app, c.table);
        EXPECT_EQ(app.csv.status, c.exported);
        import_csv(app, c.table);
        EXPECT_EQ(app.csv.status, c.imported);

        // An empty path fails with the same text as a missing file. The leading tab is part of the
        // status.
        for (const char* unreadable : {"", "absent.csv"}) {
            path = unreadable;
            import_csv(app, c.table);
            EXPECT_EQ(app.csv.status, "\tErreur : No such file or directory") << unreadable;
        }
        // An export creates its file but not the folder meant to hold it.
        path = "no-such-folder/backup.csv";
        export_csv(app, c.table);
        EXPECT_EQ(app.csv.status, "\tErreur : No such file or directory");
    }
}

TEST_F(CsvActionsTest, PathsStartOnTheDefaultNames) {
    RadioApp app(no_ports());
    EXPECT_EQ(csv_path(app.csv, CsvTable::settings), "settings_backup.csv");
    EXPECT_EQ(csv_path(app.csv, CsvTable::memories), "memories_backup.csv");
    EXPECT_EQ(csv_path(app.csv, CsvTable::schedule), "eibi_backup.csv");
    EXPECT_EQ(app.csv.status, "En attente...");
}

// Port, speed, frequency and TX lock reach the running application, each by its own rule;
// a key that is missing leaves its field alone.
TEST_F(CsvActionsTest, SettingsRestoreAppliesFourKeys) {
    // The fields after `lines` are what the application must hold after the restore. COM3, 115200,
    // 14'074'000 and true are the starting values, so a row showing them expects that key to be
    // missing or its text to be rejected: `7.1` is no whole number and `9600x` has a trailing
    // letter, while `+9600` is accepted.
    struct Case {
        const char* lines;
        const char* port;
        std::uint32_t baud;
        std::uint64_t frequency;
        bool tx_lock;
    };
    const Case cases[] = {
        {"frequency;7100000\n", "COM3", 115200, 7'100'000, true},
        {"frequency;80000000\n", "COM3", 115200, 74'800'000, true},  // the tuning clamp
        {"frequency;-5\n", "COM3", 115200, 30'000, true},
        {"frequency;7.1\n", "COM3", 115200, 14'074'000, true},
        {"tx_lock;true\n", "COM3", 115200, 14'074'000, false},  // only "1" is true
        {"tx_lock;1\n", "COM3", 115200, 14'074'000, true},
        {"baud_rate;9600x\n", "COM3", 115200, 14'074'000, true},
        {"baud_rate;+9600\n", "COM3", 9600, 14'074'000, true},
        {"port_name;/dev/ttyUSB1\nmode;CW\n", "/dev/ttyUSB1", 115200, 14'074'000, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        // An import also writes the settings table, which the next application would read when
        // built. Removing the database gives each case the defaults again.
        std::filesystem::remove("memories.db");
        RadioApp app(no_ports());
        // The opposite of the default, so that a restore that clears the lock can be told from one
        // that leaves it alone.
        app.tx_lock = true;
        write_bytes("settings_backup.csv", std::string("key;value\n") + c.lines);

        import_csv(app, CsvTable::settings);
        EXPECT_EQ(app.csv.status, "Réglages importés !");
        EXPECT_EQ(app.link.port_name, c.port);
        EXPECT_EQ(app.link.baud_rate, c.baud);
        EXPECT_EQ(app.state.frequency, c.frequency);
        EXPECT_EQ(app.tx_lock, c.tx_lock);
        EXPECT_EQ(app.state.mode, Mode::usb);  // other keys wait in the table
    }
}

TEST_F(CsvActionsTest, RestoredFrequencyIsSentWhileConnected) {
    RadioApp app(no_ports());
    attach_link(app);
    write_bytes("settings_backup.csv", "key;value\nfrequency;7100000\n");
    import_csv(app, CsvTable::settings);
    // The whole list is compared, so the restore must send the frequency once and nothing besides.
    EXPECT_EQ(sent(), (std::vector<LinkCommand>{SetFrequency{7'100'000}}));
}

TEST_F(CsvActionsTest, MemoriesRestoreReplacesTheList) {
    RadioApp app(no_ports());
    // Goes straight to the database, which already holds the 23 defaults; the list in the
    // application does not have this entry until the import reloads it.
    ASSERT_TRUE(StationDb::insert_memory("Perso", "Balise", 14'100'000, Mode::cw, false, 2, 1));
    const std::vector<MemoryRecord> saved = StationDb::list_memories();
    export_csv(app, CsvTable::memories);
    // Makes the table differ from the exported file. Without this the comparison below would pass
    // even if the import left the rows as they were.
    ASSERT_TRUE(StationDb::delete_memory(saved.front().id));

    import_csv(app, CsvTable::memories);
    EXPECT_EQ(app.csv.status, "Mémoires restaurées !");
    EXPECT_EQ(without_ids(app.lists.memories), without_ids(saved));
    // Here the ids count too: the list must be what the table holds now, not a copy of the rows
    // read from the file.
    EXPECT_EQ(app.lists.memories, StationDb::list_memories());

    // A file without rows empties the table, and the reload brings the 23 defaults back.
    write_bytes("memories_backup.csv", "category;name;frequency;mode;is_data;filter;preamp\n");
    // The row count goes from 24 to none, then to 23, so the inserted entry is gone for good.
    import_csv(app, CsvTable::memories);
    EXPECT_EQ(app.lists.memories.size(), 23u);
}

TEST_F(CsvActionsTest, FailedRestoresChangeNothingInTheApplication) {
    RadioApp app(no_ports());
    // Only the running application is changed here; the database still has its memories. A failed
    // import that reloaded the list anyway would fill it again and be caught.
    app.lists.memories.clear();
    app.link.port_name = "COM7";
    for (CsvTable table : kTables) csv_path(app.csv, table) = "absent.csv";
    for (CsvTable table : kTables) import_csv(app, table);
    EXPECT_TRUE(app.lists.memories.empty());
    EXPECT_EQ(app.link.port_name, "COM7");
}

TEST_F(CsvActionsTest, ScheduleRestoreRefreshesTheStationListsAtOnce) {
    RadioApp app(no_ports());
    ASSERT_TRUE(app.lists.probable_stations.empty());
    // The station lies 1 kHz above the default 14,074,000 Hz, near enough to count as probable.
    // Its hours cover the whole day, so the result does not depend on when the test runs.
    write_bytes("eibi_backup.csv", "frequency;station;time;language;target\n14075000;Balise;0000-2400;E;Eu\n");

    import_csv(app, CsvTable::schedule);
    EXPECT_EQ(app.csv.status, "EiBi importée !");
    EXPECT_EQ(app.lists.probable_stations, (std::vector<EibiStation>{{14'075'000, "Balise", "0000-2400", "E", "Eu"}}));
    // The search list is refreshed by the same import, though no search text was entered.
    ASSERT_EQ(app.lists.search_results.size(), 1u);
}
