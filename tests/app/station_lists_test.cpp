// The band table, the nearby memories, the lists' frequency text and the web search address.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/band_plan.hpp"
#include "app/station_lists.hpp"

namespace {

// Collects names in the order of the table, which the expected lists rely on: at 3'500'000 "80m"
// has to come before "88m".
std::vector<std::string> lit_bands(std::uint64_t hz) {
    std::vector<std::string> lit;
    for (const Band& band : kBands)
        if (in_band(band, hz)) lit.push_back(band.name);
    return lit;
}

}  // namespace

TEST(BandPlanTest, BandsAreLitByInclusiveRanges) {
    struct Case {
        std::uint64_t hz;
        std::vector<std::string> lit;
    };
    const Case cases[] = {
        {14'074'000, {"20m"}},
        {5'000'000, {}},
        {3'500'000, {"80m", "88m"}},  // the shared end point lights both
        {27'555'000, {"11m DX"}},     // above the CB range
        {1'800'000, {"160m"}},
        {2'000'001, {}},
        {52'000'000, {"6m"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hz);
        EXPECT_EQ(lit_bands(c.hz), c.lit);
        // The yes-or-no query must agree with the full scan for the same frequency, including the
        // two cases that light no band.
        EXPECT_EQ(in_any_band(c.hz), !c.lit.empty());
    }
}

// Megahertz with two whole digits and three decimals, rounded: 6'071'500 Hz is 6.0715 MHz and
// shows as 06.072.
TEST(StationListsTest, FrequencyTextOfTheLists) {
    EXPECT_EQ(list_mhz(6'070'000), "06.070");
    EXPECT_EQ(list_mhz(6'071'500), "06.072");
    EXPECT_EQ(list_mhz(27'185'000), "27.185");
    EXPECT_EQ(list_mhz(153'000), "00.153");
}

TEST(StationListsTest, NearbyMemoriesWithinTwoKilohertzInListOrder) {
    std::vector<MemoryRecord> memories(5);
    // Both ends of the window around 6'070'000 count: 6'068'000 and 6'072'000 are in, while
    // 6'067'999 and 6'072'001 miss by one hertz.
    const std::uint64_t frequencies[] = {6'072'000, 6'067'999, 6'068'000, 6'070'000, 6'072'001};
    for (std::size_t i = 0; i < memories.size(); ++i) memories[i].frequency = frequencies[i];
    const auto near = nearby_memories(memories, 6'070'000);
    ASSERT_EQ(near.size(), 3u);
    // The results point into the caller's vector, so they hold only while it is neither resized
    // nor destroyed. The exact match comes last because the list order is kept and distance does
    // not sort.
    EXPECT_EQ(near[0], &memories[0]);
    EXPECT_EQ(near[1], &memories[2]);
    EXPECT_EQ(near[2], &memories[3]);
}

TEST(StationListsTest, SearchAddressEncodesByteByByte) {
    EXPECT_EQ(station_search_url("www.google.com", "Radio Test", 6'070'000),
              "https://www.google.com/search?q=Radio+Test+6070+kHz");
    // The search text cuts to whole kilohertz, so 6'071'999 gives 6071 where rounding would give
    // 6072. The accented letter is two bytes in UTF-8 and becomes two escapes, %C3%A1.
    EXPECT_EQ(station_search_url("127.0.0.1:8080", "Rádio Clube", 6'071'999),
              "https://127.0.0.1:8080/search?q=R%C3%A1dio+Clube+6071+kHz");
    // Characters that would mean something in a command line or an address stay inert.
    EXPECT_EQ(encode_query("a&b=c;$(x)'\"#/?-._~"), "a%26b%3Dc%3B%24%28x%29%27%22%23%2F%3F-._~");
}
