// The CW keyer in the real window against the virtual radio: what reaches the radio's wire when
// the operator types a line, sends a memory, moves the speed, presses Esc, or tries in USB; and the
// memories and call sign kept across a restart.
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>

#include "operator.hpp"
#include "support/wait.hpp"
#include "temp_workdir.hpp"

namespace {

using namespace std::chrono_literals;
using namespace screen;

// The keyer's window at its first place, read off a screenshot.
constexpr Point kKeyerButton{745, 19};  // "Manip. CW" in the top bar
constexpr Point kSpeedSlider{390, 149};  // the left end of its track
constexpr Point kTextLine{530, 222};
constexpr Point kStop{330, 266};  // beside its caption
constexpr Point kMemory6Text{558, 439};
constexpr Point kSwitchToCw{405, 537};  // under the notice, while the radio would not send
constexpr int kNoticeTop = 508, kNoticeBottom = 524, kNoticeLeft = 306, kNoticeRight = 760;
constexpr Point kCommButton{70, 19};
constexpr Point kCallsignField{190, 303};
constexpr Rgb kStopRed{183, 28, 28};

const std::string kStopCw = "FE FE 94 E0 17 FF FD";
const std::string kSemiBreakIn = "FE FE 94 E0 16 47 01 FD";
const std::string kTextFrame = "FE FE 94 E0 17 ";

// The text of a 17 frame the radio read, or nothing for any other frame (the stop among them).
std::optional<std::string> cw_text(const std::string& frame) {
    if (frame.rfind(kTextFrame, 0) != 0 || frame == kStopCw) return std::nullopt;
    std::string text;
    for (std::size_t at = kTextFrame.size(); at + 2 < frame.size(); at += 3)
        text.push_back(static_cast<char>(std::stoi(frame.substr(at, 2), nullptr, 16)));
    return text;
}

std::vector<std::string> texts_heard(VirtualRadioProcess& radio, std::size_t from) {
    std::vector<std::string> texts;
    for (const std::string& frame : received(radio, from))
        if (auto text = cw_text(frame)) texts.push_back(*text);
    return texts;
}

bool shows_notice(const ProgramWindow& program) {
    const auto line = region_of(program.capture(), kNoticeLeft, kNoticeTop, kNoticeRight, kNoticeBottom);
    return std::any_of(line.begin(), line.end(), [](Rgb p) { return p.r > 200 && p.g > 120 && p.g < 190 && p.b < 80; });
}

class CwKeyerWindow : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(radio->ok());
        ASSERT_TRUE(opens(program));
        program.move_pointer(kIdle.x, kIdle.y);
        ASSERT_TRUE(connect(program, *radio));
        ASSERT_TRUE(radio_hears(*radio, 0, "FE FE 94 E0 1C 00 00 FD")) << "no burst";
        program.click(kKeyerButton.x, kKeyerButton.y);
        ASSERT_TRUE(shows(program, kStop, kStopRed)) << "the keyer's window did not open";
    }

    // The notice's button: the radio goes to CW with semi break-in.
    void switch_to_cw() {
        ASSERT_TRUE(wait_until([&] { return shows_notice(program); }, 5s)) << "in USB, the window does not say why";
        const std::size_t before = radio->received_frames().size();
        program.click(kSwitchToCw.x, kSwitchToCw.y);
        ASSERT_TRUE(radio_hears(*radio, before, kSemiBreakIn));
        ASSERT_TRUE(wait_until([&] { return !shows_notice(program); }, 5s));
    }

    // The keyer sending a long line when the link ends: the radio hears the keyer's stop, then
    // receive.
    void end_while_sending(void (*end)(ProgramWindow&)) {
        switch_to_cw();
        const std::size_t before = radio->received_frames().size();
        send_line("test test test test test test test test test test test test");
        ASSERT_TRUE(wait_until([&] { return !texts_heard(*radio, before).empty(); }, 5s));
        const std::size_t sending = radio->received_frames().size();
        end(program);
        ASSERT_TRUE(radio_hears(*radio, sending, kStopCw)) << "the keyer was not stopped";
        ASSERT_TRUE(radio_hears(*radio, sending, "FE FE 94 E0 1C 00 00 FD")) << "no receive";
        const auto frames = received(*radio, sending);
        const auto stop = std::find(frames.begin(), frames.end(), kStopCw);
        EXPECT_NE(std::find(stop, frames.end(), "FE FE 94 E0 1C 00 00 FD"), frames.end()) << "no receive after the stop";
        EXPECT_TRUE(std::none_of(stop, frames.end(), [](const std::string& f) { return cw_text(f).has_value(); }));
    }

    void send_line(const std::string& text) {
        program.click(kTextLine.x, kTextLine.y);
        program.type_text(text);
        program.press_key("Return");
    }

    TempWorkdir link_folder;
    const std::string link_path = (link_folder.path() / "ic7300").string();
    std::optional<VirtualRadioProcess> radio{std::in_place, std::vector<std::string>{"--link", link_path}};
    ProgramWindow program{std::nullopt, {{"port_name", link_path}, {"callsign", "F4ABC"}}};
};

// In USB nothing goes, the line stays typed and the window says why; one click puts the radio in
// CW with break-in, and then a typed line goes in frames of at most 30 characters, in order, and a
// memory names the call sign.
TEST_F(CwKeyerWindow, ATypedLineAndAMemoryReachTheRadioOnceItIsInCw) {
    const std::size_t before_usb = radio->received_frames().size();
    send_line("cq usb");
    EXPECT_FALSE(wait_until([&] { return !texts_heard(*radio, before_usb).empty(); }, 1500ms)) << "sent in USB";
    switch_to_cw();
    send_line("");
    EXPECT_TRUE(radio_hears(*radio, before_usb, kTextFrame + "43 51 20 55 53 42 20 FD")) << "the line kept: CQ USB";

    // The fastest speed: the line takes a few seconds.
    program.click(kSpeedSlider.x + 369, kSpeedSlider.y);
    const std::size_t before = radio->received_frames().size();
    const std::string line = "cq cq cq de f4abc f4abc f4abc pse k";
    send_line(line);
    const std::string expected = "CQ CQ CQ DE F4ABC F4ABC F4ABC PSE K ";
    const auto joined = [&] {
        std::string all;
        for (const std::string& text : texts_heard(*radio, before)) all += text;
        return all;
    };
    ASSERT_TRUE(wait_until([&] { return joined().size() >= expected.size(); }, 30s)) << joined();
    EXPECT_EQ(joined(), expected);
    for (const std::string& text : texts_heard(*radio, before)) EXPECT_LE(text.size(), 30u) << text;
    EXPECT_GE(texts_heard(*radio, before).size(), 2u);

    // F2 while the window has the keyboard: M2 is "{INDICATIF}".
    const std::size_t before_memory = radio->received_frames().size();
    program.press_key("F2");
    EXPECT_TRUE(radio_hears(*radio, before_memory, kTextFrame + "46 34 41 42 43 20 FD", 15s)) << "F4ABC";
}

// Esc while the keyer sends: the radio hears the stop at once, then receive, and no more text.
TEST_F(CwKeyerWindow, EscStopsTheKeyerAtOnceAndNothingMoreIsSent) {
    switch_to_cw();
    const std::size_t before = radio->received_frames().size();
    send_line("test test test test test test test test test test test test");
    ASSERT_TRUE(wait_until([&] { return !texts_heard(*radio, before).empty(); }, 5s));
    program.press_key("Escape");
    ASSERT_TRUE(radio_hears(*radio, before, kStopCw));
    ASSERT_TRUE(radio_hears(*radio, before, "FE FE 94 E0 1C 00 00 FD"));
    const std::size_t stopped = radio->received_frames().size();
    // The next chunk would have gone a second before the first one's end, some seconds on.
    EXPECT_FALSE(wait_until([&] { return !texts_heard(*radio, stopped).empty(); }, 8s)) << "text after the stop";
}

TEST_F(CwKeyerWindow, ADisconnectStopsTheKeyerBeforeReceive) {
    end_while_sending([](ProgramWindow& p) { p.click(kConnect.x, kConnect.y); });
}

TEST_F(CwKeyerWindow, ClosingTheWindowStopsTheKeyerBeforeReceive) {
    end_while_sending([](ProgramWindow& p) { p.request_close(); });
    EXPECT_EQ(program.wait_for_exit(), 0);
}

TEST_F(CwKeyerWindow, TheSessionEndingStopsTheKeyerBeforeReceive) {
    end_while_sending([](ProgramWindow& p) { p.send_signal(SIGTERM); });
    EXPECT_TRUE(program.wait_for_exit().has_value());
}

TEST_F(CwKeyerWindow, TheSpeedSliderSetsTheRadiosKeyer) {
    const std::size_t before = radio->received_frames().size();
    program.click(kSpeedSlider.x + 2, kSpeedSlider.y);
    EXPECT_TRUE(radio_hears(*radio, before, "FE FE 94 E0 14 0C 00 00 FD")) << "6 WPM at the left end";
}

// A memory edited in the window and the call sign edited in the communication window are there
// after a restart: the restarted program sends them.
TEST_F(CwKeyerWindow, MemoriesAndTheCallSignAreThereAfterARestart) {
    program.click(kMemory6Text.x, kMemory6Text.y);
    program.type_text("QSL {INDICATIF}");
    program.press_key("Return");
    program.click(kKeyerButton.x, kKeyerButton.y);  // closes it
    program.click(kCommButton.x, kCommButton.y);
    program.click(kCallsignField.x, kCallsignField.y);
    program.press_key("ctrl+a");
    program.type_text("F5XYZ");
    program.press_key("Return");
    ASSERT_TRUE(wait_until([&] { return settings_in(program.workdir()).count("callsign") &&
                                        settings_in(program.workdir()).at("callsign") == "F5XYZ"; },
                           5s));
    program.request_close();
    ASSERT_EQ(program.wait_for_exit(), 0);

    ProgramWindow restarted(std::nullopt, {}, program.workdir());
    ASSERT_TRUE(opens(restarted));
    restarted.move_pointer(kIdle.x, kIdle.y);
    ASSERT_TRUE(connect(restarted, *radio));
    restarted.click(kKeyerButton.x, kKeyerButton.y);
    ASSERT_TRUE(shows(restarted, kStop, kStopRed));
    ASSERT_TRUE(wait_until([&] { return shows_notice(restarted); }, 5s));
    const std::size_t before = radio->received_frames().size();
    restarted.click(kSwitchToCw.x, kSwitchToCw.y);
    ASSERT_TRUE(radio_hears(*radio, before, kSemiBreakIn));
    restarted.click(kStop.x, kStop.y + 30);  // the window takes the keyboard, away from any field
    restarted.press_key("F6");
    EXPECT_TRUE(radio_hears(*radio, before, kTextFrame + "51 53 4C 20 46 35 58 59 5A 20 FD", 10s)) << "QSL F5XYZ";
    restarted.request_close();
    EXPECT_EQ(restarted.wait_for_exit(), 0);
}

}  // namespace
