/*
 * Checks how settings are stored as key and value texts, and how the two host names are drawn from
 * them. Tests write through save_settings, or through raw SQL where they need a value or a failure
 * that save_settings would not produce, and read back with load_settings. A batch is saved whole
 * or not at all.
 */
#include "storage_test_support.hpp"

namespace {

class SettingsTableTest : public StorageTest {
protected:
    // The settings table has to exist before a test inserts into it with raw SQL.
    void SetUp() override {
        StorageTest::SetUp();
        StationDb::initialize_database();
    }
};

TEST_F(SettingsTableTest, LoadsTextPairs) {
    EXPECT_TRUE(StationDb::load_settings().empty());
    run_sql("INSERT INTO settings VALUES ('tx_lock', '1')");
    EXPECT_EQ(StationDb::load_settings(), (SettingsMap{{"tx_lock", "1"}}));
}

// Without declared types a value keeps its storage class, so non-text values can exist.
using SettingsReadingTest = StorageTest;

TEST_F(SettingsReadingTest, SkipsPairsThatAreNotText) {
    // Three pairs have a key or a value that is not text. Each is passed over by itself, and the
    // readable pair still loads.
    run_sql("CREATE TABLE settings (key PRIMARY KEY, value NOT NULL);"
            "INSERT INTO settings VALUES ('number', 5), ('blob', X'00'), (7, 'numeric key'), ('text', 'ok');");
    EXPECT_EQ(StationDb::load_settings(), (SettingsMap{{"text", "ok"}}));
}

TEST_F(SettingsTableTest, SaveUpsertsAndAcceptsAnEmptyBatch) {
    ASSERT_TRUE(StationDb::save_settings({{"frequency", "14074000"}, {"mode", "USB"}}).ok());
    ASSERT_TRUE(StationDb::save_settings({{"frequency", "7100000"}}).ok());
    ASSERT_TRUE(StationDb::save_settings({}).ok());

    EXPECT_EQ(StationDb::load_settings(), (SettingsMap{{"frequency", "7100000"}, {"mode", "USB"}}));
    // Two rows, not three: saving "frequency" again replaced its row.
    EXPECT_EQ(count_rows("settings"), 2);
}

TEST_F(SettingsTableTest, FailedPairLeavesWholeBatchUnwritten) {
    ASSERT_TRUE(StationDb::save_settings({{"af_gain", "60"}}).ok());
    // RAISE(ABORT) undoes only the statement that failed. Pairs written earlier in the batch
    // disappear only if save_settings rolls back its whole transaction.
    run_sql("CREATE TRIGGER refuse BEFORE INSERT ON settings WHEN NEW.key = 'refused' "
            "BEGIN SELECT RAISE(ABORT, 'key refused'); END;");

    const Status saved = StationDb::save_settings({{"af_gain", "200"}, {"rf_gain", "10"}, {"refused", "x"}, {"z", "1"}});

    ASSERT_FALSE(saved.ok());
    EXPECT_EQ(saved.error(), "key refused");
    // af_gain is still 60 rather than 200, and neither rf_gain nor z was stored.
    EXPECT_EQ(StationDb::load_settings(), (SettingsMap{{"af_gain", "60"}}));
    // The connection was left usable: a later batch goes through.
    EXPECT_TRUE(StationDb::save_settings({{"rf_gain", "10"}}).ok());
}

TEST_F(SettingsTableTest, HostsComeFromSettingsWhenWellFormed) {
    EXPECT_EQ(StationDb::schedule_host(), "www.eibispace.de");
    EXPECT_EQ(StationDb::search_host(), "www.google.com");

    // The flag tells whether the stored value is used; otherwise the built-in host is. A port must
    // lie between 1 and 65535, so 0 and 65536 both fail, as does a colon with no port after it.
    const std::vector<std::pair<std::string, bool>> cases{
        {"127.0.0.1:8080", true}, {"eibi.example.org", true}, {"[::1]:80", true},
        {"", false}, {"evil.example/x?y=", false}, {"user@host", false}, {"host:0", false},
        {"host:65536", false}, {"host:", false}, {"-host", false}, {"host name", false},
    };
    for (const auto& [value, kept] : cases) {
        // Both keys get the same value, which shows that they follow the same rule but fall back
        // to different hosts.
        ASSERT_TRUE(StationDb::save_settings({{"eibi_host", value}, {"search_host", value}}).ok());
        EXPECT_EQ(StationDb::schedule_host(), kept ? value : "www.eibispace.de") << value;
        EXPECT_EQ(StationDb::search_host(), kept ? value : "www.google.com") << value;
    }
}

}  // namespace
