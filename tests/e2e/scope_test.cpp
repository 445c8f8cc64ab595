// The radio's spectrum scope in the real window: opened, the radio sends its sweeps and the
// carriers show where their frequencies are; a click on one tunes the radio to it; closed, the
// radio stops sending.
#include <gtest/gtest.h>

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

}  // namespace
