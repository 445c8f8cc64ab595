// The transmitter is never left keyed, never keyed by the program itself and never chattered,
// whatever the operator's hands, the window's focus or the radio's link do meanwhile. What counts
// is what reached the radio's wire.
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "operator.hpp"
#include "support/wait.hpp"
#include "temp_workdir.hpp"

namespace {

using namespace std::chrono_literals;
using namespace screen;

const std::string kPttOn = "FE FE 94 E0 1C 00 01 FD";
const std::string kPttOff = "FE FE 94 E0 1C 00 00 FD";
constexpr Point kPttButton{150, 528};  // "RX ACTIF" / "TX ACTIF"
constexpr Point kLock{325, 528};
constexpr Rgb kLockOn{255, 145, 0};

std::size_t count_heard(VirtualRadioProcess& radio, std::size_t from, const std::string& frame) {
    const auto frames = received(radio, from);
    return static_cast<std::size_t>(std::count(frames.begin(), frames.end(), frame));
}

bool shows_receive(const ProgramWindow& program) {
    return wait_until([&] { return program.capture().at(kTxMeter.x, kTxMeter.y) != lamp::kOnline; }, 3s);
}

class TransmitSafety : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(radio->ok());
        ASSERT_TRUE(opens(program));
        program.move_pointer(kIdle.x, kIdle.y);
        ASSERT_TRUE(connect(program, *radio));
        ASSERT_TRUE(radio_hears(*radio, 0, kPttOff)) << "no burst";
    }

    // Holds the space bar with the pointer over the window until the radio transmits.
    void key_with_the_space_bar() {
        program.move_pointer(kIdle.x, kIdle.y);
        const std::size_t before = radio->received_frames().size();
        program.key_down("space");
        ASSERT_TRUE(radio_hears(*radio, before, kPttOn)) << "the space bar did not key the radio";
        ASSERT_TRUE(shows(program, kTxMeter, lamp::kOnline)) << "no transmit meter while transmitting";
    }

    TempWorkdir link_folder;
    const std::string link_path = (link_folder.path() / "ic7300").string();
    std::optional<VirtualRadioProcess> radio{std::in_place, std::vector<std::string>{"--link", link_path}};
    ProgramWindow program{std::nullopt, {{"port_name", link_path}, {"auto_reconnect", "1"}}};
};

// A window manager keeps the keyboard on the window the operator clicked: the release reaches it
// with the pointer elsewhere.
TEST_F(TransmitSafety, TheSpaceBarReleasedWithThePointerOutsideEndsTheTransmission) {
    program.take_keyboard();
    key_with_the_space_bar();
    program.move_pointer(kOutside.x, kOutside.y);
    const std::size_t before = radio->received_frames().size();
    program.key_up("space");
    EXPECT_TRUE(radio_hears(*radio, before, kPttOff)) << "the radio was left transmitting";
    EXPECT_TRUE(shows_receive(program));
}

// Another window takes the keyboard while the key is held: the release will never reach the
// program, so losing the keyboard is the release.
TEST_F(TransmitSafety, AnotherWindowTakingTheKeyboardWhileTheSpaceBarIsHeldEndsTheTransmission) {
    program.take_keyboard();
    key_with_the_space_bar();
    OtherWindow dialog;
    const std::size_t before = radio->received_frames().size();
    dialog.take_keyboard();
    EXPECT_TRUE(radio_hears(*radio, before, kPttOff)) << "the radio was left transmitting";
    EXPECT_TRUE(shows_receive(program));
    program.key_up("space");  // in the other window
    program.take_keyboard();
    EXPECT_FALSE(radio_hears(*radio, before, kPttOn, 1s));
}

// With the latch, a press held well past the keyboard's repeat delay (0.275 s, then 20 a second)
// keys the radio once and never unkeys it.
TEST_F(TransmitSafety, ALongPressOfTheLatchKeysTheRadioExactlyOnce) {
    program.click(kLock.x, kLock.y);
    ASSERT_TRUE(shows(program, kLock, kLockOn));
    const std::size_t before = radio->received_frames().size();
    key_with_the_space_bar();
    std::this_thread::sleep_for(1400ms);  // the key held, as the operator's hand does
    program.key_up("space");
    // The radio has answered the transmit state twice since the release: any toggle would be on the wire.
    ASSERT_TRUE(radio_sends(*radio, radio->frames().size(), "FE FE E0 94 1C 00 01 FD", 2));
    EXPECT_EQ(count_heard(*radio, before, kPttOn), 1u);
    EXPECT_EQ(count_heard(*radio, before, kPttOff), 0u);
    EXPECT_TRUE(shows(program, kTxMeter, lamp::kOnline));

    const std::size_t unlatch = radio->received_frames().size();
    program.press_key("space");
    EXPECT_TRUE(radio_hears(*radio, unlatch, kPttOff));
}

// The radio's USB link drops while it transmits, keyed from the window's button: the window shows
// receive at once, and neither the automatic reconnection nor the connect button keys it again.
TEST_F(TransmitSafety, ALostLinkAndEveryReconnectionLeaveTheRadioInReceive) {
    program.click(kPttButton.x, kPttButton.y);
    ASSERT_TRUE(radio_hears(*radio, 0, kPttOn));
    ASSERT_TRUE(shows(program, kTxMeter, lamp::kOnline));

    radio->control("hangup");
    ASSERT_TRUE(radio->wait_for_exit(3s));
    ASSERT_TRUE(shows(program, kLamp, lamp::kOffline));
    EXPECT_TRUE(shows_receive(program)) << "offline, the window still shows a transmission";
    program.screenshot("link_lost_while_transmitting.png");

    // Back on the same port: the program reopens it by itself and sends its burst.
    radio.emplace(std::vector<std::string>{"--link", link_path});
    ASSERT_TRUE(radio->ok());
    ASSERT_TRUE(shows(program, kLamp, lamp::kOnline, 10s)) << "no automatic reconnection";
    ASSERT_TRUE(radio_hears(*radio, 0, kPttOff));
    ASSERT_TRUE(radio_sends(*radio, 0, "FE FE E0 94 1C 00 00 FD", 2)) << "no transmit state polled";
    EXPECT_EQ(count_heard(*radio, 0, kPttOn), 0u) << "the reconnection keyed the radio";

    // By hand: transmit, disconnect, connect.
    program.click(kPttButton.x, kPttButton.y);
    ASSERT_TRUE(radio_hears(*radio, 0, kPttOn));
    const std::size_t before_disconnect = radio->received_frames().size();
    program.click(kConnect.x, kConnect.y);  // " Déconnecter "
    ASSERT_TRUE(shows(program, kLamp, lamp::kOffline));
    EXPECT_TRUE(radio_hears(*radio, before_disconnect, kPttOff));
    EXPECT_TRUE(shows_receive(program));
    const auto burst = connect(program, *radio);
    ASSERT_TRUE(burst);
    ASSERT_TRUE(radio_sends(*radio, radio->frames().size(), "FE FE E0 94 1C 00 00 FD", 2));
    EXPECT_EQ(count_heard(*radio, *burst, kPttOn), 0u) << "the connect button keyed the radio";
}

}  // namespace
