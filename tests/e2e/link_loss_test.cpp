// The radio falls silent, comes back, then hangs up: the window turns offline with the reason on
// its status line each time, and the connect button brings the link back.
#include <gtest/gtest.h>

#include "operator.hpp"
#include "support/wait.hpp"

namespace {

using namespace std::chrono_literals;

TEST(LinkLoss, SilenceAndHangUpEachLeaveOneReasonAndTheOperatorReconnects) {
    using namespace screen;
    VirtualRadioProcess radio;
    ASSERT_TRUE(radio.ok());
    ProgramWindow program(std::nullopt, {{"port_name", radio.port()}});
    ASSERT_TRUE(opens(program));
    program.move_pointer(kIdle.x, kIdle.y);
    ASSERT_TRUE(connect(program, radio));
    ASSERT_TRUE(shows(program, kLamp, lamp::kOnline));
    const WindowImage online = program.capture();

    // Silence: 2.5 s without an answer ends the link with the CAT text.
    radio.control("silent");
    ASSERT_TRUE(shows(program, kLamp, lamp::kOffline, 6s)) << "the silent radio was not noticed";
    ASSERT_TRUE(wait_until([&] { return status_line(program.capture()) != status_line(online); }, 2s));
    const WindowImage silent = program.capture();
    program.screenshot("silent.png");

    // The radio answers again; the operator reconnects and the burst goes out once more.
    radio.control("talk");
    const auto burst = connect(program, radio);
    ASSERT_TRUE(burst) << "no reconnection after the silence";
    EXPECT_TRUE(radio_hears(radio, *burst, "FE FE 94 E0 05 00 40 07 14 00 FD"));
    EXPECT_TRUE(shows(program, kLamp, lamp::kOnline));

    // The radio hangs up: the serial text, once, and nothing replaces it when the silence that
    // follows has lasted past the CAT watchdog.
    radio.control("hangup");
    ASSERT_TRUE(shows(program, kLamp, lamp::kOffline));
    ASSERT_TRUE(wait_until([&] { return status_line(program.capture()) != status_line(silent); }, 2s));
    const WindowImage hung_up = program.capture();
    program.screenshot("hung_up.png");
    const std::vector<Rgb> serial_line = status_line(hung_up);
    EXPECT_FALSE(wait_until([&] { return status_line(program.capture()) != serial_line; }, 3s)) << "the status line changed again";
    // "Liaison série perdue : Input/output error (os error 5)" is shorter than the CAT text and
    // longer than "Connecté à /dev/pts/N @ 115200 bauds".
    EXPECT_LT(status_text_end(hung_up), status_text_end(silent));
    EXPECT_GT(status_text_end(hung_up), status_text_end(online));

    program.request_close();
    EXPECT_EQ(program.wait_for_exit(), 0);
    EXPECT_EQ(program.error_output(), "");
}

}  // namespace
