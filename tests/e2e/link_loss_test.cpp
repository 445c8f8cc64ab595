// The radio falls silent, comes back, then hangs up: the window turns offline with the reason on
// its status line each time, and the connect button brings the link back.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <optional>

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
    EXPECT_FALSE(wait_until([&] { return status_line(program.capture()) != serial_line; }, 3s))
        << "the status line changed again";
    // "Liaison série perdue : Input/output error (os error 5)" is shorter than the CAT text and
    // longer than "Connecté à /dev/pts/N @ 115200 bauds".
    EXPECT_LT(status_text_end(hung_up), status_text_end(silent));
    EXPECT_GT(status_text_end(hung_up), status_text_end(online));

    program.request_close();
    EXPECT_EQ(program.wait_for_exit(), 0);
    EXPECT_EQ(program.error_output(), "");
}

// With "Reconnexion automatique" on, the program opens the port again by itself, without any
// operator input to wake its window, once the radio is back on the same port.
TEST(LinkLoss, AutomaticReconnectionBringsBackTheRadioThatHungUp) {
    using namespace screen;
    std::string pattern = (std::filesystem::temp_directory_path() / "kestrin-link-XXXXXX").string();
    const std::filesystem::path link_dir = mkdtemp(pattern.data());
    const std::string link = (link_dir / "ic7300").string();
    std::optional<VirtualRadioProcess> radio(std::in_place, std::vector<std::string>{"--link", link});
    ASSERT_TRUE(radio->ok());
    ProgramWindow program(std::nullopt, {{"port_name", link}, {"auto_reconnect", "1"}});
    ASSERT_TRUE(opens(program));
    ASSERT_TRUE(connect(program, *radio));
    // The pointer leaves the window: from now on nothing but the program itself draws frames.
    program.move_pointer(kOutside.x, kOutside.y);

    radio->control("hangup");
    ASSERT_TRUE(radio->wait_for_exit(2s));
    ASSERT_TRUE(shows(program, kLamp, lamp::kOffline));
    const std::vector<Rgb> lost = status_line(program.capture());
    // Every 2 s an attempt, counted on the status line.
    EXPECT_TRUE(wait_until([&] { return status_line(program.capture()) != lost; }, 4s)) << "no attempt shown";

    radio.emplace(std::vector<std::string>{"--link", link});
    ASSERT_TRUE(radio->ok());
    EXPECT_TRUE(radio_hears(*radio, 0, "FE FE 94 E0 05 00 40 07 14 00 FD", 5s)) << "the burst was not sent again";
    EXPECT_TRUE(shows(program, kLamp, lamp::kOnline));
    program.screenshot("reconnected.png");

    program.request_close();
    EXPECT_EQ(program.wait_for_exit(), 0);
    radio.reset();
    std::filesystem::remove_all(link_dir);
}

}  // namespace
