#include <limits>

#include "storage_test_support.hpp"

namespace {

class ScheduleLookupTest : public StorageTest {
protected:
    void SetUp() override {
        StorageTest::SetUp();
        StationDb::initialize_database();
    }

    static void add_stations(const std::vector<std::pair<std::uint64_t, std::string>>& stations) {
        for (const auto& [frequency, name] : stations)
            run_sql("INSERT INTO eibi (frequency, station, time, language, target) VALUES (" +
                    std::to_string(frequency) + ", '" + name + "', '0000-2400', 'E', 'Eu')");
    }

    static std::vector<std::uint64_t> frequencies(const std::vector<EibiStation>& stations) {
        std::vector<std::uint64_t> found;
        for (const EibiStation& station : stations) found.push_back(station.frequency);
        return found;
    }
};

TEST_F(ScheduleLookupTest, SearchWindowsAndNameSearch) {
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
    for (const Case& c : cases)
        EXPECT_EQ(frequencies(StationDb::search_stations(c.text, 6'070'000)), c.expected) << '"' << c.text << '"';
}

TEST_F(ScheduleLookupTest, EmptySearchShowsFiftyLowestWithinHundredKilohertz) {
    std::vector<std::pair<std::uint64_t, std::string>> stations{{6'999'999, "Out"}, {7'200'001, "Out"}};
    for (std::uint64_t i = 0; i < 60; ++i) stations.push_back({7'200'000 - i * 1000, "In"});
    add_stations(stations);

    for (const char* empty : {"", "  \t "}) {
        const std::vector<std::uint64_t> found = frequencies(StationDb::search_stations(empty, 7'100'000));
        ASSERT_EQ(found.size(), 50u);
        EXPECT_EQ(found.front(), 7'141'000u);
        EXPECT_EQ(found.back(), 7'190'000u);
    }
}

TEST_F(ScheduleLookupTest, NearWindowIsTwoKilohertzAndSaturates) {
    add_stations({{0, "Zero"}, {3'500, "Edge"}, {3'501, "Out"}, {7'098'000, "A"}, {7'102'000, "B"}, {7'102'001, "C"}});

    EXPECT_EQ(frequencies(StationDb::stations_near(1'500)), (std::vector<std::uint64_t>{0, 3'500}));
    EXPECT_EQ(frequencies(StationDb::stations_near(7'100'000)), (std::vector<std::uint64_t>{7'098'000, 7'102'000}));
    EXPECT_TRUE(StationDb::stations_near(std::numeric_limits<std::uint64_t>::max()).empty());
}

TEST_F(ScheduleLookupTest, ReturnsWholeRowsAndNoUnreadableOnes) {
    run_sql("DROP TABLE eibi; CREATE TABLE eibi (id INTEGER PRIMARY KEY, frequency, station, time, language, target);"
            "INSERT INTO eibi (frequency, station, time, language, target) VALUES"
            "(6070000, 'Channel 292', '0900-1700', 'G', 'WEu'),"
            "(6070001, 'No language', '0000-2400', NULL, 'Eu'),"
            "(6070002, 'Numeric time', 1200, 'E', 'Eu'),"
            "(-6070003, 'Negative', '0000-2400', 'E', 'Eu'),"
            "('6070004', 'Text frequency', '0000-2400', 'E', 'Eu');");

    const std::vector<EibiStation> expected{{6070000, "Channel 292", "0900-1700", "G", "WEu"}};
    EXPECT_EQ(StationDb::stations_near(6070000), expected);
    EXPECT_EQ(StationDb::search_stations("6070", 0), expected);
    EXPECT_EQ(StationDb::search_stations("e", 0), expected);
}

TEST(OnAir, FollowsTheDailySpan) {
    struct Case {
        const char* time;
        unsigned hour, minute;
        bool on_air;
    };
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
