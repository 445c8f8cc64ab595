// The radio's spectrum scope in the real window: opened, the radio sends its sweeps and the
// carriers show where their frequencies are; a click on one tunes the radio to it; closed, the
// radio stops sending.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "operator.hpp"
#include "support/wait.hpp"

namespace {

using namespace std::chrono_literals;
using namespace screen;

constexpr Point kScopeButton{672, 19};  // "Spectre" in the top bar
// The trace of the scope window at its first place and size, read off a screenshot.
constexpr int kTraceLeft = 408, kTraceRight = 1172, kTraceTop = 475, kTraceBottom = 625;
const std::string kOutputOn = "FE FE 94 E0 27 11 01 FD";
const std::string kOutputOff = "FE FE 94 E0 27 11 00 FD";

bool is_trace(Rgb pixel) { return pixel.g > 150 && pixel.b > 200 && pixel.r < 200; }

// The line under the scope's buttons where the window says why no sweep comes, in orange, and the
// button that switches the radio's scope on under it.
constexpr int kNoticeLeft = 408, kNoticeRight = 800, kNoticeTop = 474, kNoticeBottom = 492;
constexpr Point kScopeOnButton{508, 504};
const std::string kScopeRead = "FE FE 94 E0 27 10 FD";
const std::string kScopeOn = "FE FE 94 E0 27 10 01 FD";

bool says_why(const WindowImage& image) {
    const auto line = region_of(image, kNoticeLeft, kNoticeTop, kNoticeRight, kNoticeBottom);
    return std::any_of(line.begin(), line.end(), [](Rgb p) { return p.r > 200 && p.g > 100 && p.g < 180 && p.b < 60; });
}

// The column where the trace reaches highest: the strongest carrier.
int strongest_column(const WindowImage& image) {
    int best_x = -1, best_y = kTraceBottom;
    for (int x = kTraceLeft + 2; x < kTraceRight - 2; ++x)
        for (int y = kTraceTop; y < best_y; ++y)
            if (is_trace(image.at(x, y))) {
                best_x = x;
                best_y = y;
                break;
            }
    return best_x;
}

// The frequency of a "set frequency" frame the radio heard (FE FE 94 E0 05 and five BCD bytes).
std::optional<std::int64_t> tuned_to(const std::string& frame) {
    if (frame.rfind("FE FE 94 E0 05 ", 0) != 0 || frame.size() != 32) return std::nullopt;
    std::int64_t hz = 0;
    for (int byte = 4; byte >= 0; --byte) hz = hz * 100 + std::stoi(frame.substr(15 + 3 * byte, 2));
    return hz;
}

TEST(Scope, OpenedItShowsTheBandAndAClickTunesTheRadioToACarrier) {
    VirtualRadioProcess radio;
    ASSERT_TRUE(radio.ok());
    ProgramWindow program(std::nullopt, {{"port_name", radio.port()}});
    ASSERT_TRUE(opens(program));
    ASSERT_TRUE(connect(program, radio));
    // A strong station 16 kHz above the dial (14 074 000 Hz, ±25 kHz shown).
    radio.control("signal 14090000 80");

    std::size_t before = radio.received_frames().size();
    program.click(kScopeButton.x, kScopeButton.y);
    ASSERT_TRUE(radio_hears(radio, before, kOutputOn)) << "the scope asked for no sweeps";
    program.move_pointer(kIdle.x, 700);
    const int expected_x = kTraceLeft + (kTraceRight - kTraceLeft) * 41 / 50;  // 14 090 kHz of 14 049-14 099
    int found_x = -1;
    EXPECT_TRUE(wait_until([&] { return std::abs((found_x = strongest_column(program.capture())) - expected_x) <= 6; }, 10s))
        << "the strongest carrier is drawn at x " << found_x << ", not " << expected_x;
    program.screenshot("scope.png");

    // A click on it: the radio goes there, to within one point of the sweep.
    before = radio.received_frames().size();
    program.click(found_x, (kTraceTop + kTraceBottom) / 2);
    std::optional<std::int64_t> tuned;
    EXPECT_TRUE(wait_until([&] {
        for (const std::string& frame : received(radio, before))
            if ((tuned = tuned_to(frame))) return true;
        return false;
    }, 3s)) << "the click tuned nothing";
    if (tuned) {
        EXPECT_LE(std::llabs(*tuned - 14'090'000), 50'000 / 475 + 10) << *tuned;
    }

    before = radio.received_frames().size();
    program.click(kScopeButton.x, kScopeButton.y);
    EXPECT_TRUE(radio_hears(radio, before, kOutputOff)) << "closed, the scope still asks for sweeps";
    program.request_close();
    EXPECT_EQ(program.wait_for_exit(), 0);
    EXPECT_EQ(program.error_output(), "");
}

// A real radio sends sweeps only while its own scope is on: the window tells the operator when it
// is off and switches it on from its button; switched off at the radio meanwhile, the window says
// so again within a few seconds, and its sweeps are drawn once it is back on.
TEST(Scope, TheRadiosOwnScopeOffIsToldAndSwitchedOnFromTheWindow) {
    VirtualRadioProcess radio;
    ASSERT_TRUE(radio.ok());
    radio.control("scope off");
    ProgramWindow program(std::nullopt, {{"port_name", radio.port()}});
    ASSERT_TRUE(opens(program));
    ASSERT_TRUE(connect(program, radio));

    std::size_t before = radio.received_frames().size();
    program.click(kScopeButton.x, kScopeButton.y);
    ASSERT_TRUE(radio_hears(radio, before, kScopeRead)) << "the radio's scope state was not read";
    EXPECT_TRUE(wait_until([&] { return says_why(program.capture()); }, 3s)) << "nothing says the scope is off";
    EXPECT_EQ(strongest_column(program.capture()), -1) << "a trace without sweeps";
    program.screenshot("scope_off.png");

    before = radio.received_frames().size();
    program.click(kScopeOnButton.x, kScopeOnButton.y);
    EXPECT_TRUE(radio_hears(radio, before, kScopeOn)) << "the button did not switch the radio's scope on";
    program.move_pointer(kIdle.x, 700);
    EXPECT_TRUE(wait_until([&] { return !says_why(program.capture()); }, 3s));
    EXPECT_TRUE(wait_until([&] { return strongest_column(program.capture()) != -1; }, 5s)) << "no trace";

    radio.control("scope off");
    EXPECT_TRUE(wait_until([&] { return says_why(program.capture()); }, 5s)) << "stopped sweeps went unnoticed";
    radio.control("scope on");
    EXPECT_TRUE(wait_until([&] { return !says_why(program.capture()); }, 5s)) << "the sweeps' return went unnoticed";
}

// At 57600 bauds the sweeps would crowd out the polls: none are asked for, and the window says
// which speed the scope needs.
TEST(Scope, ASlowLineAsksForNoSweepAndSaysWhy) {
    VirtualRadioProcess radio;
    ASSERT_TRUE(radio.ok());
    ProgramWindow program(std::nullopt, {{"port_name", radio.port()}, {"baud_rate", "57600"}});
    ASSERT_TRUE(opens(program));
    ASSERT_TRUE(connect(program, radio));
    const std::size_t before = radio.received_frames().size();
    program.click(kScopeButton.x, kScopeButton.y);
    EXPECT_TRUE(wait_until([&] { return says_why(program.capture()); }, 3s));
    program.screenshot("scope_slow_line.png");
    EXPECT_FALSE(radio_hears(radio, before, kOutputOn, 1s));
}

}  // namespace
