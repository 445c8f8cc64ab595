/*
 * Checks the CSV export and import of the memories, settings and eibi tables. The tests write or
 * export a file in the current directory, change the table, import, and compare rows or bytes with
 * what they were before. Memory and schedule imports replace their whole table, while a settings
 * import merges by key. Failures of the file, the database or a lock must come back as a Status
 * and leave tables and earlier backups unchanged.
 */
#include <algorithm>

#include "common/text_file.hpp"
#include "storage_test_support.hpp"

namespace {

class CsvBackupTest : public StorageTest {
protected:
    void SetUp() override {
        StorageTest::SetUp();
        StationDb::initialize_database();
    }

    // An import inserts the rows anew, so their ids may differ from the exported ones. Zeroing
    // them on both sides compares everything else.
    static std::vector<MemoryRecord> without_ids(std::vector<MemoryRecord> memories) {
        for (MemoryRecord& memory : memories) memory.id = 0;
        return memories;
    }

    // One string for each row, with the id left out and the order fixed by frequency and station,
    // so that rows compare equal however they were inserted.
    static std::vector<std::string> schedule_rows() {
        return query_column("SELECT frequency || '|' || station || '|' || time || '|' || language || '|' || target "
                            "FROM eibi ORDER BY frequency, station");
    }
};

TEST_F(CsvBackupTest, MemoriesRoundTrip) {
    // The separator, quotes and accents test the quoting here. The next memory adds both kinds of
    // line break inside a field, and a frequency above 2^53 that would be rounded if it ever
    // passed through a double.
    ASSERT_TRUE(StationDb::insert_memory("Cat;\xC3\xA9gorie", "Nom; \"cit\xC3\xA9\"", 7100000, ic7300::Mode::cw, true, 2, 1).ok());
    ASSERT_TRUE(StationDb::insert_memory("Lignes", "ligne 1\nligne 2\r\nligne 3", 18446744073709551ull, ic7300::Mode::fm, false, 3, 2).ok());
    const std::vector<MemoryRecord> before = StationDb::list_memories();

    ASSERT_TRUE(StationDb::export_memories_csv("memories_backup.csv").ok());
    const std::string file = read_bytes("memories_backup.csv");
    EXPECT_EQ(file.substr(0, file.find('\n')), "category;name;frequency;mode;is_data;filter;preamp");
    // A field with a semicolon or a quote is wrapped in quotes and its inner quotes are doubled.
    // The leading newline in the pattern ties the match to the start of a line.
    EXPECT_NE(file.find("\n\"Cat;\xC3\xA9gorie\";\"Nom; \"\"cit\xC3\xA9\"\"\";7100000;CW;1;2;1\n"), std::string::npos);

    run_sql("DELETE FROM memories");
    ASSERT_TRUE(StationDb::import_memories_csv("memories_backup.csv").ok());
    EXPECT_EQ(without_ids(StationDb::list_memories()), without_ids(before));
}

TEST_F(CsvBackupTest, MemoriesLineRules) {
    // The header carries a byte order mark and a CRLF ending. Four fields are enough, with is_data
    // 0, filter 1 and preamp 0 filled in; three drop the line. A frequency of 7.1 becomes 0 and
    // +3650000 loses its sign, while -4 is kept as is_data. The filter x falls back to 1 and the
    // preamp 300 to 0. The empty last line adds no row.
    write_bytes("in.csv",
               "\xEF\xBB\xBF" "category;name;frequency;mode;is_data;filter;preamp\r\n"
               "Four;fields;7100000;USB\r\n"
               "Three;fields;7100000\n"
               "Decimal;frequency;7.1;LSB;1;2;2\n"
               "Signed;values;+3650000;AM;-4;x;300\n"
               "Odd;mode;14200000;rtty;2;3;1\n"
               "\n");

    ASSERT_TRUE(StationDb::import_memories_csv("in.csv").ok());

    EXPECT_EQ(query_column("SELECT category || '|' || name || '|' || frequency || '|' || mode || '|' || is_data || "
                           "'|' || filter || '|' || preamp FROM memories ORDER BY id"),
              (std::vector<std::string>{
                  "Four|fields|7100000|USB|0|1|0",
                  "Decimal|frequency|0|LSB|1|2|2",
                  "Signed|values|3650000|AM|-4|1|0",
                  "Odd|mode|14200000|rtty|2|3|1",
              }));
    // What is stored as read lists by the usual rules.
    const std::vector<MemoryRecord> listed = StationDb::list_memories();
    const auto odd = std::find_if(listed.begin(), listed.end(), [](const MemoryRecord& m) { return m.category == "Odd"; });
    ASSERT_NE(odd, listed.end());
    // The table still holds "rtty" and 2; it is the listing that turns them into AM and false.
    EXPECT_EQ(odd->mode, ic7300::Mode::am);
    EXPECT_FALSE(odd->is_data);
}

TEST_F(CsvBackupTest, HeaderOnlyMemoriesFileEmptiesTableUntilReseed) {
    write_bytes("in.csv", "category;name;frequency;mode;is_data;filter;preamp\n");

    ASSERT_TRUE(StationDb::import_memories_csv("in.csv").ok());
    // A file without rows is still a valid replacement, so the import empties the table instead of
    // refusing. The next initialize_database then returns 23 entries.
    EXPECT_EQ(count_rows("memories"), 0);
    EXPECT_EQ(StationDb::initialize_database().size(), 23u);
}

TEST_F(CsvBackupTest, SettingsRoundTripAndUpsert) {
    const SettingsMap settings{{"port_name", "/dev/ttyUSB0"}, {"semi;colon", "quote \"q\""}, {"lines", "a\nb\r\nc"},
                               {"empty", ""}, {"\xC3\xA9t\xC3\xA9", "\xF0\x9F\x93\xBB"}};
    SettingsPairs pairs(settings.begin(), settings.end());
    ASSERT_TRUE(StationDb::save_settings(pairs).ok());

    ASSERT_TRUE(StationDb::export_settings_csv("settings_backup.csv").ok());
    EXPECT_EQ(read_bytes("settings_backup.csv").rfind("key;value\n", 0), 0u);
    // One key is changed and one added after the export. The import must bring port_name back to
    // /dev/ttyUSB0 and leave extra alone, which tells a merge from a replacement.
    ASSERT_TRUE(StationDb::save_settings({{"port_name", "COM3"}, {"extra", "stays"}}).ok());

    ASSERT_TRUE(StationDb::import_settings_csv("settings_backup.csv").ok());
    SettingsMap expected = settings;
    expected["extra"] = "stays";
    EXPECT_EQ(StationDb::load_settings(), expected);
}

TEST_F(CsvBackupTest, SettingsFileWithoutUsableLinesChangesNothing) {
    ASSERT_TRUE(StationDb::save_settings({{"tx_lock", "1"}}).ok());
    // None of these lines yields a pair: the first has no second field, the next is empty and the
    // last opens a quote that never closes. The import still reports success.
    write_bytes("in.csv", "key;value\nlonely\n\n\"tx_lock\n");

    ASSERT_TRUE(StationDb::import_settings_csv("in.csv").ok());
    EXPECT_EQ(StationDb::load_settings(), (SettingsMap{{"tx_lock", "1"}}));
}

TEST_F(CsvBackupTest, ScheduleRoundTripKeepsHertz) {
    // 6070500 and 16300 are not whole kilohertz, so a detour through kilohertz would lose their
    // last digits. The station literal is split after \xA1 because a hex escape would otherwise
    // take the d of "dio" as another digit.
    run_sql("INSERT INTO eibi (frequency, station, time, language, target) VALUES"
            "(6070500, 'Channel 292', '0900-1700', 'G', 'WEu'),"
            "(9400000, 'R\xC3\xA1" "dio \"Nacional\"; Bras\xC3\xADlia', '2330-0450', 'P', 'SAm'),"
            "(16300, 'Line\nbreak', '0000-2400', '', 'SAs')");
    const std::vector<std::string> before = schedule_rows();

    ASSERT_TRUE(StationDb::export_schedule_csv("eibi_backup.csv").ok());
    EXPECT_NE(read_bytes("eibi_backup.csv").find("\n6070500;Channel 292;0900-1700;G;WEu\n"), std::string::npos);
    run_sql("DELETE FROM eibi");

    ASSERT_TRUE(StationDb::import_schedule_csv("eibi_backup.csv").ok());
    EXPECT_EQ(schedule_rows(), before);
}

TEST_F(CsvBackupTest, ScheduleImportLineRules) {
    // A sixth field is ignored and the spaces around a station are kept. Four fields drop the
    // line. An unreadable frequency is stored as 0, but 18446744073709551615 drops its line, being
    // above SQLite's largest integer, 9223372036854775807.
    write_bytes("in.csv",
               "frequency;station;time;language;target\n"
               "6070000; Spaced ;0900-1700;G;WEu;extra\n"
               "7000000;Four;fields;only\n"
               "abc;Unreadable frequency;0000-2400;E;Eu\n"
               "18446744073709551615;Beyond SQLite;0000-2400;E;Eu\n");

    ASSERT_TRUE(StationDb::import_schedule_csv("in.csv").ok());
    EXPECT_EQ(schedule_rows(), (std::vector<std::string>{"0|Unreadable frequency|0000-2400|E|Eu",
                                                         "6070000| Spaced |0900-1700|G|WEu"}));
}

// A failed import leaves every table as it was.
TEST_F(CsvBackupTest, UnreadableFilesChangeNothing) {
    run_sql("INSERT INTO eibi (frequency, station, time, language, target) VALUES (1, 's', 't', 'l', 'g')");
    ASSERT_TRUE(StationDb::save_settings({{"tx_lock", "1"}}).ok());
    const std::vector<MemoryRecord> memories = StationDb::list_memories();
    // A lone E1 byte followed by "d" is not valid UTF-8, so this file opens but cannot be accepted
    // as text.
    write_bytes("latin1.csv", "header\nR\xE1" "dio;x;1;AM\n");
    std::filesystem::create_directory("folder.csv");
    write_bytes("huge.csv", "header\nR;x;1;AM\n");
    // One byte past the limit. The file starts with a row that could be imported, so the size
    // alone is the reason to refuse it.
    std::filesystem::resize_file("huge.csv", kMaxTextFileBytes + 1);

    using Import = Status (*)(const std::string&);
    for (Import import : {&StationDb::import_settings_csv, &StationDb::import_memories_csv, &StationDb::import_schedule_csv}) {
        const Status missing = import("missing.csv");
        ASSERT_FALSE(missing.ok());
        EXPECT_EQ(missing.error(), "No such file or directory");
        EXPECT_FALSE(import("latin1.csv").ok());
        const Status folder = import("folder.csv");
        ASSERT_FALSE(folder.ok());
        EXPECT_EQ(folder.error(), "Is a directory");
        const Status huge = import("huge.csv");
        ASSERT_FALSE(huge.ok());
        EXPECT_EQ(huge.error(), "le fichier dépasse 64 Mio");
    }
    // Checked once after all twelve failed imports, since a change made by any of them would still
    // show here.
    EXPECT_EQ(StationDb::list_memories(), memories);
    EXPECT_EQ(StationDb::load_settings(), (SettingsMap{{"tx_lock", "1"}}));
    EXPECT_EQ(count_rows("eibi"), 1);
}

TEST_F(CsvBackupTest, ExportsReportFileErrors) {
    using Export = Status (*)(const std::string&);
    for (Export save : {&StationDb::export_settings_csv, &StationDb::export_memories_csv, &StationDb::export_schedule_csv}) {
        const Status failed = save("no-such-folder/backup.csv");
        ASSERT_FALSE(failed.ok());
        EXPECT_EQ(failed.error(), "No such file or directory");
    }
    // Here the query fails and not the file, and no file may appear, not even an empty one.
    run_sql("DROP TABLE eibi");
    const Status no_table = StationDb::export_schedule_csv("eibi_backup.csv");
    ASSERT_FALSE(no_table.ok());
    EXPECT_EQ(no_table.error(), "no such table: eibi");
    EXPECT_FALSE(std::filesystem::exists("eibi_backup.csv"));
}

// A database that cannot be read is no empty table: the last good backups stay as they were.
TEST_F(CsvBackupTest, UnreadableDatabaseKeepsTheLastBackups) {
    StationDb::initialize_database();
    ASSERT_TRUE(StationDb::save_settings({{"frequency", "7100000"}}));
    run_sql("INSERT INTO eibi (frequency, station, time, language, target) VALUES (6070000, 'R', '0000-2400', 'E', 'Eu')");
    using Export = Status (*)(const std::string&);
    const std::pair<Export, const char*> exports[] = {{&StationDb::export_settings_csv, "settings_backup.csv"},
                                                      {&StationDb::export_memories_csv, "memories_backup.csv"},
                                                      {&StationDb::export_schedule_csv, "eibi_backup.csv"}};
    std::vector<std::string> good;
    for (const auto& [save, path] : exports) {
        ASSERT_TRUE(save(path).ok());
        good.push_back(read_bytes(path));
    }
    // The write-ahead log must go first, since SQLite could otherwise read good pages from it in
    // place of the overwritten ones. Removing a file that is not there is no error.
    for (const char* part : {"memories.db-wal", "memories.db-shm"}) std::filesystem::remove(part);
    // 4096 bytes of "k" lack the header SQLite looks for, which gives the error expected below.
    write_bytes("memories.db", std::string(4096, 'k'));

    for (std::size_t i = 0; i < std::size(exports); ++i) {
        const auto& [save, path] = exports[i];
        const Status failed = save(path);
        ASSERT_FALSE(failed.ok()) << path;
        EXPECT_EQ(failed.error(), "file is not a database");
        // good was filled in the order of exports, so the same index finds each file's earlier
        // bytes.
        EXPECT_EQ(read_bytes(path), good[i]);
        EXPECT_FALSE(std::filesystem::exists(std::string(path) + ".tmp"));
    }
}

// A quote typed by hand inside a name costs at most its own line, never the rows after it.
TEST_F(CsvBackupTest, StrayQuoteInAHandEditedLineKeepsTheOtherRows) {
    write_bytes("in.csv",
                "category;name;frequency;mode;is_data;filter;preamp\n"
                "Antennes;Dip\xC3\xB4le;7000000;AM;0;1;0\n"
                "Antennes;Antenne 12\" verticale;7100000;AM;0;1;0\n"
                "Antennes;Beam;14200000;USB;0;2;1\n"
                "Antennes;\"Long; fil\";3650000;LSB;0;1;0\n");

    ASSERT_TRUE(StationDb::import_memories_csv("in.csv").ok());
    // Only the row with the 12" name is gone. The properly quoted name after it still loses its
    // quotes and keeps its semicolon.
    EXPECT_EQ(query_column("SELECT name FROM memories ORDER BY id"),
              (std::vector<std::string>{"Dip\xC3\xB4le", "Beam", "Long; fil"}));
}

// A replacing import whose old rows cannot be deleted reports it and keeps the table whole.
TEST_F(CsvBackupTest, ReplacingImportsFailWhenTheOldRowsCannotGo) {
    struct Case {
        const char* table;
        Status (*import)(const std::string&);
        const char* file;
    };
    const Case cases[] = {
        {"memories", &StationDb::import_memories_csv, "h\nNew;row;7100000;AM\n"},
        {"eibi", &StationDb::import_schedule_csv, "h\n6070000;New;0000-2400;E;Eu\n"},
    };
    // The trigger below fires once for each deleted row, so with an empty eibi table the import
    // would succeed. The memories table already has its seeded rows.
    run_sql("INSERT INTO eibi (frequency, station, time, language, target) VALUES (1, 'Old', 't', 'l', 'g')");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        const std::string table = c.table;
        // The trigger aborts the import's delete, and its message comes back as the import's
        // error.
        run_sql("CREATE TRIGGER keep BEFORE DELETE ON " + table + " BEGIN SELECT RAISE(ABORT, 'rows kept'); END");
        const std::vector<std::string> before = query_column("SELECT * FROM " + table + " ORDER BY id");
        write_bytes("in.csv", c.file);

        const Status imported = c.import("in.csv");
        ASSERT_FALSE(imported.ok());
        EXPECT_EQ(imported.error(), "rows kept");
        EXPECT_EQ(query_column("SELECT * FROM " + table + " ORDER BY id"), before);
        // The next case creates a trigger of the same name, which would fail while this one
        // exists.
        run_sql("DROP TRIGGER keep");
    }
}

TEST_F(CsvBackupTest, ImportUnderAHeldWriteLockReportsIt) {
    run_sql("INSERT INTO eibi (frequency, station, time, language, target) VALUES (1, 'Old', 't', 'l', 'g')");
    write_bytes("in.csv", "h\n6070000;New;0000-2400;E;Eu\n");
    auto other_writer = StationDb::open_connection();
    ASSERT_TRUE(other_writer.ok());
    // BEGIN IMMEDIATE takes the write lock at once, without a write, and holds it until the
    // ROLLBACK. The other connection must therefore stay open across the import.
    ASSERT_TRUE(other_writer.value().execute("BEGIN IMMEDIATE").ok());

    const Status imported = StationDb::import_schedule_csv("in.csv");  // waits out the busy timeout
    ASSERT_FALSE(imported.ok());
    EXPECT_EQ(imported.error(), "database is locked");
    ASSERT_TRUE(other_writer.value().execute("ROLLBACK").ok());
    EXPECT_EQ(query_column("SELECT station FROM eibi"), (std::vector<std::string>{"Old"}));
}

TEST(TextFileLimit, FilesUpToTheLimitRead) {
    const TempWorkdir workdir;
    // Both sides of the limit: exactly kMaxTextFileBytes is read, one byte more is refused.
    const std::pair<std::uintmax_t, bool> cases[] = {{kMaxTextFileBytes, true}, {kMaxTextFileBytes + 1, false}};
    for (const auto& [size, reads] : cases) {
        write_bytes("sized.txt", "");
        // Growing the empty file fills it with zero bytes, which are valid UTF-8, so only the size
        // can make the read fail.
        std::filesystem::resize_file("sized.txt", size);
        const auto text = read_utf8_file("sized.txt");
        EXPECT_EQ(text.ok(), reads) << size;
        if (text) {
            EXPECT_EQ(text.value().size(), size);
        }
    }
}

}  // namespace
