/*
 * Runs StationLookup against a real SQLite file in a temporary directory. Rows go in through
 * run_sql, on a connection of its own, and come back through a lookup object, reduced to
 * frequencies or names for comparison. One group of tests pins the search windows, the name search
 * and the rows that are skipped. The other keeps one lookup alive while the schedule is replaced,
 * dropped, renamed over or deleted, since a lookup that has already answered must still notice the
 * change. The last test needs no database and checks the daily time spans.
 */
#include <filesystem>
#include <functional>
#include <limits>

#include "database/schedule_download.hpp"
#include "database/station_lookup.hpp"
#include "storage_test_support.hpp"

namespace {

// Every row is a separate run_sql call, so each is committed before the next. Names are pasted
// between SQL quotes as they stand and must not contain an apostrophe.
void add_stations(const std::vector<std::pair<std::uint64_t, std::string>>& stations) {
    for (const auto& [frequency, name] : stations)
        run_sql("INSERT INTO eibi (frequency, station, time, language, target) VALUES (" + std::to_string(frequency) +
                ", '" + name + "', '0000-2400', 'E', 'Eu')");
}

// Keeps the order the lookup returned, so comparing the result checks the sorting as well as the
// selection.
std::vector<std::uint64_t> frequencies(const std::vector<EibiStation>& stations) {
    std::vector<std::uint64_t> found;
    for (const EibiStation& station : stations) found.push_back(station.frequency);
    return found;
}

using Names = std::vector<std::string>;

// Order and duplicates are kept here too.
Names names(const std::vector<EibiStation>& stations) {
    Names found;
    for (const EibiStation& station : stations) found.push_back(station.station);
    return found;
}

// What each lookup the interface makes finds around 6070 kHz: the nearby list, the empty
// search, and the search by the name "Radio".
std::vector<Names> found_by_each(StationLookup& lookup) {
    // A station must lie within 2 kHz of 6070 kHz and have "Radio" in its name to turn up in all
    // three. The name search passes 0 as the frequency and still finds stations at 6070 kHz, so
    // that argument does not narrow a search by name.
    return {names(lookup.stations_near(6'070'000)), names(lookup.search_stations("", 6'070'000)),
            names(lookup.search_stations("Radio", 0))};
}

// The three answers are expected to agree. each({}) is three empty lists, not an empty outer list.
std::vector<Names> each(const Names& expected) {
    return {expected, expected, expected};
}

// The lookups go through one StationLookup for the whole test, as the interface keeps one.
class ScheduleLookupTest : public StorageTest {
protected:
    // The base class has already moved into the temporary directory when this runs, so
    // initialize_database creates memories.db there.
    void SetUp() override {
        StorageTest::SetUp();
        StationDb::initialize_database();
    }

    // Constructed with the fixture, before SetUp creates memories.db.
    StationLookup lookup;
};

TEST_F(ScheduleLookupTest, SearchWindowsAndNameSearch) {
    // The rows sit on and just beside the window edges. "6070" means 6,070,000 Hz with 10 kHz
    // either side, both ends included: 6,060,000 and 6,080,000 are found, 6,059,999 is not.
    // "6070.5" moves the window to 6,060,500 to 6,080,500, which drops "Edge low" and takes in
    // "Half high" but not 6,080,501. "Relay 6070 kHz" lies outside both windows, so it appears
    // only when the text is taken as a name.
    add_stations({{5'000, "Low"}, {6'059'999, "Below"}, {6'060'000, "Edge low"}, {6'060'500, "Half low"},
                  {6'070'000, "Centre"}, {6'080'000, "Edge high"}, {6'080'500, "Half high"}, {6'080'501, "Above"},
                  {6'090'000, "Relay 6070 kHz"}, {1'000'000, "BBC World Service"}, {7'000'000, "Radio \xC3\xA9lan"}});

    struct Case {
        std::string text;
        std::vector<std::uint64_t> expected;
    };
    const std::vector<Case> cases{
        {"6070", {6'060'000, 6'060'500, 6'070'000, 6'080'000}},
        {"6070.5", {6'060'500, 6'070'000, 6'080'000, 6'080'500}},
        {"+6.0705e3", {6'060'500, 6'070'000, 6'080'000, 6'080'500}},
        {"6070 ", {6'090'000}},           // not a number: the space is part of the name pattern
        {" 6070", {6'090'000}},           // likewise: the text is used untrimmed
        {"bbc", {1'000'000}},             // ASCII letters match in any case
        {"\xC3\x89lan", {}},              // an accented capital does not match its lower case
        {"\xC3\xA9lan", {7'000'000}},
        {"-5", {5'000}},                  // negative kilohertz count as 0 Hz
        {"nan", {5'000}},
        {"inf", {}},                      // saturates beyond SQLite's integers: nothing
        {"1e400", {}},
    };
    // The frequency argument stays at 6,070,000 throughout, yet "bbc" finds 1,000,000: it plays no
    // part once there is text to search for.
    for (const Case& c : cases)
        EXPECT_EQ(frequencies(lookup.search_stations(c.text, 6'070'000)), c.expected) << '"' << c.text << '"';
}

TEST_F(ScheduleLookupTest, EmptySearchShowsFiftyLowestWithinHundredKilohertz) {
    // The window around 7,100,000 runs from 7,000,000 to 7,200,000, and each "Out" row misses it
    // by 1 Hz. The 60 "In" rows run from 7,200,000 down to 7,141,000, inserted highest first, so
    // ascending order has to come from the lookup. The fifty lowest then end at 7,141,000 + 49 ×
    // 1000 = 7,190,000.
    std::vector<std::pair<std::uint64_t, std::string>> stations{{6'999'999, "Out"}, {7'200'001, "Out"}};
    for (std::uint64_t i = 0; i < 60; ++i) stations.push_back({7'200'000 - i * 1000, "In"});
    add_stations(stations);

    // Text of nothing but white space counts as empty, although white space around other text is
    // kept as part of the search.
    for (const char* empty : {"", "  \t "}) {
        const std::vector<std::uint64_t> found = frequencies(lookup.search_stations(empty, 7'100'000));
        ASSERT_EQ(found.size(), 50u);
        EXPECT_EQ(found.front(), 7'141'000u);
        EXPECT_EQ(found.back(), 7'190'000u);
    }
}

TEST_F(ScheduleLookupTest, NearWindowIsTwoKilohertzAndSaturates) {
    add_stations({{0, "Zero"}, {3'500, "Edge"}, {3'501, "Out"}, {7'098'000, "A"}, {7'102'000, "B"}, {7'102'001, "C"}});

    // 1,500 - 2,000 would wrap around in unsigned arithmetic. The lower end stops at 0 instead,
    // giving 0 to 3,500, and 3,501 stays out.
    EXPECT_EQ(frequencies(lookup.stations_near(1'500)), (std::vector<std::uint64_t>{0, 3'500}));
    EXPECT_EQ(frequencies(lookup.stations_near(7'100'000)), (std::vector<std::uint64_t>{7'098'000, 7'102'000}));
    // The largest 64-bit value lies beyond SQLite's signed integers, so no row can match and the
    // lookup must answer with an empty list.
    EXPECT_TRUE(lookup.stations_near(std::numeric_limits<std::uint64_t>::max()).empty());
}

TEST_F(ScheduleLookupTest, ReturnsWholeRowsAndNoUnreadableOnes) {
    // The columns are recreated without types so that SQLite stores each value as given. Every row
    // but the first has one value of the wrong kind: a NULL language, a numeric time, a negative
    // frequency, a text frequency.
    run_sql("DROP TABLE eibi; CREATE TABLE eibi (id INTEGER PRIMARY KEY, frequency, station, time, language, target);"
            "INSERT INTO eibi (frequency, station, time, language, target) VALUES"
            "(6070000, 'Channel 292', '0900-1700', 'G', 'WEu'),"
            "(6070001, 'No language', '0000-2400', NULL, 'Eu'),"
            "(6070002, 'Numeric time', 1200, 'E', 'Eu'),"
            "(-6070003, 'Negative', '0000-2400', 'E', 'Eu'),"
            "('6070004', 'Text frequency', '0000-2400', 'E', 'Eu');");

    const std::vector<EibiStation> expected{{6070000, "Channel 292", "0900-1700", "G", "WEu"}};
    EXPECT_EQ(lookup.stations_near(6070000), expected);
    EXPECT_EQ(lookup.search_stations("6070", 0), expected);
    // All five names contain an "e", so the pattern alone would return every row and only the
    // check of the values leaves one. This search is also the one that reaches the negative
    // frequency, which lies outside both windows around 6070 kHz.
    EXPECT_EQ(lookup.search_stations("e", 0), expected);
}

TEST_F(ScheduleLookupTest, SeesTheScheduleAnotherConnectionReplaced) {
    struct Case {
        const char* how;
        std::function<void()> replace;
    };
    // Both ways store the same station at 6,071,000 Hz: the downloaded text gives kilohertz, the
    // CSV file hertz. It is still within 2 kHz of 6070 kHz, so all three searches can find it.
    const Case cases[] = {
        {"download",
         [] {
             EXPECT_EQ(StationDb::import_schedule_text("6071;0000-2400;;D;Radio New;G;WEu\n", {}),
                       "Succ\xC3\xA8s ! 1 stations enregistr\xC3\xA9" "es.");
         }},
        {"CSV import",
         [] {
             write_bytes("eibi.csv", "frequency;station;time;language;target\n6071000;Radio New;0000-2400;G;WEu\n");
             EXPECT_TRUE(StationDb::import_schedule_csv("eibi.csv").ok());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        // Clears the "Radio New" row the previous case left behind.
        run_sql("DELETE FROM eibi");
        add_stations({{6'070'000, "Radio Old"}});
        // The lookup has to answer once before the replacement, otherwise the test could not show
        // that it lets go of what it read earlier.
        ASSERT_EQ(found_by_each(lookup), each({"Radio Old"}));

        c.replace();
        EXPECT_EQ(found_by_each(lookup), each({"Radio New"}));
    }
}

TEST_F(ScheduleLookupTest, FailuresGiveEmptyListsUntilTheTableIsBack) {
    add_stations({{6'070'000, "Radio Old"}});
    ASSERT_EQ(found_by_each(lookup), each({"Radio Old"}));

    run_sql("DROP TABLE eibi");
    EXPECT_EQ(found_by_each(lookup), each({}));
    // Asked twice because the second call starts from whatever state the first failure left in the
    // lookup.
    EXPECT_EQ(found_by_each(lookup), each({}));

    // Creates the missing eibi table again, and the same lookup object has to recover without
    // being rebuilt.
    StationDb::initialize_database();
    add_stations({{6'070'000, "Radio Back"}});
    EXPECT_EQ(found_by_each(lookup), each({"Radio Back"}));
}

#ifndef _WIN32
// Windows refuses to delete or replace a file that is open.
TEST_F(ScheduleLookupTest, FileReplacedOrDeletedUnderItsNameIsNotReadFromTheOldOne) {
    ASSERT_EQ(found_by_each(lookup), each({}));  // the connection is open from here on
    add_stations({{6'070'000, "Radio Kept"}});
    ASSERT_EQ(found_by_each(lookup), each({"Radio Kept"}));
    // A copy of the file alone, taken while that connection is open, holds every commit.
    std::filesystem::copy_file("memories.db", "copy.db");
    run_sql("UPDATE eibi SET station = 'Radio Changed'");
    ASSERT_EQ(found_by_each(lookup), each({"Radio Changed"}));

    // The name now belongs to another file, while a connection opened earlier still refers to the
    // old one, which says "Radio Changed". Getting "Radio Kept" proves that the lookup went back
    // to the name.
    std::filesystem::rename("copy.db", "memories.db");
    EXPECT_EQ(found_by_each(lookup), each({"Radio Kept"}));
    // The check opens memories.db by name, so it examines the copy that was moved in.
    EXPECT_EQ(integrity_check(), "ok");

    // A deleted file stays readable through a connection that holds it open, so a lookup that kept
    // its connection would go on returning "Radio Kept".
    std::filesystem::remove("memories.db");
    EXPECT_EQ(found_by_each(lookup), each({}));
}
#endif

using StationLookupFileTest = StorageTest;

// Uses the plain storage fixture, whose directory starts without a database. The same lookup
// object is used before and after, so a failed first attempt must not stick.
TEST_F(StationLookupFileTest, LookupBeforeTheDatabaseExistsAndAfter) {
    StationLookup lookup;
    EXPECT_EQ(found_by_each(lookup), each({}));
    // Creating the file is initialize_database's work, not a lookup's.
    EXPECT_FALSE(std::filesystem::exists(directory() / "memories.db"));

    StationDb::initialize_database();
    // The tables exist now but hold no stations, which looks the same to the caller as having no
    // file.
    EXPECT_EQ(found_by_each(lookup), each({}));
    add_stations({{6'070'000, "Radio First"}});
    EXPECT_EQ(found_by_each(lookup), each({"Radio First"}));
}

// Both ends of a span are included to the minute: "2300-0100" is on at 1:00 and off at 1:01, and
// "1200-1200" is on for one minute. A start later than the end means the span crosses midnight.
TEST(OnAir, FollowsTheDailySpan) {
    struct Case {
        const char* time;
        unsigned hour, minute;
        bool on_air;
    };
    // The malformed spans agree with an unreadable bound counting as 0. "abc-1300" runs from 0000
    // to 1300, and "0900-1000 ", with its trailing space, from 0900 over midnight to 0000, so it
    // is on at 23:00. A text without a dash is never on.
    const Case cases[] = {
        {"0000-2400", 0, 0, true},    {"0000-2400", 12, 0, true},   {"0000-2400", 23, 59, true},
        {"2300-0100", 23, 30, true},  {"2300-0100", 0, 30, true},   {"2300-0100", 12, 0, false},
        {"2300-0100", 1, 0, true},    {"2300-0100", 1, 1, false},   {"1200-1200", 12, 0, true},
        {"1200-1200", 12, 1, false},  {"1200-1200", 11, 59, false}, {"1200", 12, 0, false},
        {"12-13-14", 12, 30, false},  {"abc-1300", 0, 0, true},     {"abc-1300", 13, 0, true},
        {"abc-1300", 13, 1, false},   {"+0900-1000", 9, 30, true},  {"0900-1000 ", 23, 0, true},
        {"-", 0, 0, true},            {"0900-99999999999", 5, 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StationDb::is_on_air(c.time, c.hour, c.minute), c.on_air)
            << c.time << " at " << c.hour << ":" << c.minute;
}

}  // namespace
