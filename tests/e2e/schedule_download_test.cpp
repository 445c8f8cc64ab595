// The schedule downloaded from a (local) schedule server with the "📥 Télécharger" button, then
// what it tells on a busy frequency: the stations on the air, one click from the radio.
#include <gtest/gtest.h>

#include "local_http_server.hpp"
#include "operator.hpp"
#include "support/wait.hpp"
#include "temp_workdir.hpp"

namespace {

using namespace std::chrono_literals;

constexpr std::size_t kSampleRows = 9391;
constexpr Rgb kOnAirMark{0, 255, 0};
// The probable stations panel under the band page: the column of its on-air marks, and its first row.
constexpr int kMarkLeft = 804, kMarkRight = 824, kPanelTop = 300, kPanelBottom = 600;
constexpr Point kFirstStation{965, 320};

// Rows of the panel that carry the on-air mark "●".
int rows_on_the_air(const WindowImage& image) {
    int rows = 0;
    bool in_mark = false;
    for (int y = kPanelTop; y < kPanelBottom; ++y) {
        bool marked = false;
        for (int x = kMarkLeft; x < kMarkRight; ++x) marked = marked || image.at(x, y) == kOnAirMark;
        rows += marked && !in_mark;
        in_mark = marked;
    }
    return rows;
}

TEST(ScheduleDownload, FillsTheScheduleAndTheBusyFrequencyShowsItsStationsOnTheAir) {
    using namespace screen;
    LocalHttpServer server(CannedReply(200, read_bytes(KESTRIN_EIBI_SAMPLE)));
    VirtualRadioProcess radio;
    ASSERT_TRUE(radio.ok());
    // 6 501 kHz: sixteen schedule entries, three of them on the air all day.
    ProgramWindow program(std::nullopt,
                          {{"port_name", radio.port()}, {"eibi_host", server.host()}, {"frequency_a", "6501000"}});
    ASSERT_TRUE(opens(program));
    ASSERT_TRUE(connect(program, radio));

    ASSERT_TRUE(select_tab(program, kScheduleTab));
    program.click(kDownload.x, kDownload.y);
    EXPECT_TRUE(wait_until([&] { return schedule_rows_in(program.workdir()) == kSampleRows; }, 30s))
        << schedule_rows_in(program.workdir()) << " rows";
    EXPECT_EQ(server.last_request().rfind("GET /dx/sked-a26.csv HTTP/1.1\r\n", 0), 0u) << server.last_request();

    // While the operator types in the search field, the space bar does not transmit and the arrow
    // keys do not tune.
    const std::string step_up = "FE FE 94 E0 05 10 10 50 06 00 FD";
    const std::size_t before_typing = radio.received_frames().size();
    program.click(kSearchField.x, kSearchField.y);
    program.press_key("space");
    program.move_pointer(kReadout.x, kReadout.y);
    program.press_key("Up");
    EXPECT_FALSE(radio_hears(radio, before_typing, "FE FE 94 E0 1C 00 01 FD", 1s));
    EXPECT_FALSE(radio_hears(radio, before_typing, step_up, 1s));

    // Out of the field, the lists are looked up again at the next tuning step.
    ASSERT_TRUE(select_tab(program, kBandsTab));
    program.move_pointer(kReadout.x, kReadout.y);
    const std::size_t before_step = radio.received_frames().size();
    program.press_key("Up");
    EXPECT_TRUE(radio_hears(radio, before_step, step_up));
    program.move_pointer(kIdle.x, kIdle.y);
    // Nine rows show; the three all-day entries are among them, whatever the hour.
    EXPECT_TRUE(wait_until([&] { return rows_on_the_air(program.capture()) >= 3; }, 3s))
        << rows_on_the_air(program.capture()) << " rows on the air";
    program.screenshot("probable_stations.png");

    // A click on a station tunes the radio to it, in AM.
    const std::size_t before_click = radio.received_frames().size();
    program.click(kFirstStation.x, kFirstStation.y);
    EXPECT_TRUE(radio_hears(radio, before_click, "FE FE 94 E0 05 00 10 50 06 00 FD"));
    EXPECT_TRUE(radio_hears(radio, before_click, "FE FE 94 E0 06 02 01 FD"));

    program.request_close();
    EXPECT_EQ(program.wait_for_exit(), 0);
}

// A schedule server that keeps the operator waiting does not keep the program from ending, and the
// store keeps its (empty) schedule.
TEST(ScheduleDownload, ClosingTheWindowWhileTheServerHoldsItsAnswerEndsTheProgramAtOnce) {
    using namespace screen;
    LocalHttpServer server(CannedReply(200, read_bytes(KESTRIN_EIBI_SAMPLE)));
    server.hold();
    ProgramWindow program(std::nullopt, {{"eibi_host", server.host()}});
    ASSERT_TRUE(opens(program));
    ASSERT_TRUE(select_tab(program, kScheduleTab));
    program.click(kDownload.x, kDownload.y);
    ASSERT_TRUE(wait_until([&] { return !server.last_request().empty(); }, 5s)) << "no request reached the server";

    program.request_close();
    EXPECT_EQ(program.wait_for_exit(std::chrono::seconds(3)), 0);
    EXPECT_EQ(schedule_rows_in(program.workdir()), 0u);
    EXPECT_EQ(settings_in(program.workdir()).size(), 32u);  // the 31 and the schedule host
}

}  // namespace
