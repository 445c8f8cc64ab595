// The transmitter is never left keyed, never keyed by the program itself and never chattered,
// whatever the operator's hands, the window's focus or the radio's link do meanwhile. What counts
// is what reached the radio's wire.
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <thread>

#include "loopback_socket.hpp"
#include "operator.hpp"
#include "support/wait.hpp"
#include "tcp_test_client.hpp"
#include "temp_workdir.hpp"

namespace {

using namespace std::chrono_literals;
using namespace screen;

const std::string kPttOn = "FE FE 94 E0 1C 00 01 FD";
const std::string kPttOff = "FE FE 94 E0 1C 00 00 FD";
const std::string kCwText = "FE FE 94 E0 17 ";
const std::string kStopCw = "FE FE 94 E0 17 FF FD";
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

// The program with the network rig-control server on and the transmit limit `limit_seconds`.
class UnattendedTransmit : public ::testing::Test {
protected:
    void start(const std::string& limit_seconds = "300") {
        program.emplace(std::nullopt, SettingsPairs{{"port_name", radio.port()},
                                                    {"rigctl_enabled", "1"},
                                                    {"rigctl_port", std::to_string(rig_port)},
                                                    {"tx_timeout_s", limit_seconds}});
        ASSERT_TRUE(opens(*program));
        program->move_pointer(kIdle.x, kIdle.y);
        ASSERT_TRUE(connect(*program, radio));
        ASSERT_TRUE(radio_hears(radio, 0, kPttOff)) << "no burst";
    }

    // A client's request and the program's answer to it.
    bool asks(TcpTestClient& client, const std::string& line, const std::string& answer) {
        client.forget();
        client.send(line);
        return wait_until([&] { return client.received() == answer; }, 3s);
    }

    // After the `from`-th frame it read, the radio is keyed, then hears receive `limit` later (by
    // the times it read them), give or take the link's own spacing. Nothing when it never does.
    // Keyed by push-to-talk, or by text for the radio's keyer.
    static bool keys(const LoggedFrame& f) { return f.bytes == kPttOn || (f.bytes.rfind(kCwText, 0) == 0 && f.bytes != kStopCw); }
    std::optional<std::chrono::milliseconds> keyed_for(std::size_t from) {
        if (!radio_hears(radio, from, kPttOff, 6s)) return std::nullopt;
        const auto frames = radio.received_frames();
        const auto first = frames.begin() + static_cast<std::ptrdiff_t>(from);
        const auto on = std::find_if(first, frames.end(), keys);
        const auto off = std::find_if(on, frames.end(), [](const LoggedFrame& f) { return f.bytes == kPttOff; });
        if (off == frames.end()) return std::nullopt;
        return std::chrono::duration_cast<std::chrono::milliseconds>(off->at - on->at);
    }
    void expect_cut_at_three_seconds(std::size_t from, const char* keying) {
        const auto keyed = keyed_for(from);
        ASSERT_TRUE(keyed) << keying << ": the radio was left transmitting";
        EXPECT_GE(*keyed, 2900ms) << keying;
        EXPECT_LE(*keyed, 3500ms) << keying;
    }

    VirtualRadioProcess radio;
    const std::uint16_t rig_port = LoopbackSocket::bound().port();  // free once the socket is closed
    std::optional<ProgramWindow> program;
};

// A digital-mode program keys the radio, then its connection is reset (it crashed, or its machine
// slept): receive at once. Another client leaving meanwhile changes nothing.
TEST_F(UnattendedTransmit, OnlyTheClientThatKeyedTheRadioEndsItsTransmissionByLeaving) {
    ASSERT_NO_FATAL_FAILURE(start());
    TcpTestClient keyer(rig_port), logger(rig_port);
    ASSERT_TRUE(keyer.connected() && logger.connected());
    ASSERT_TRUE(asks(logger, "t\n", "0\n"));
    const std::size_t before = radio.received_frames().size();
    ASSERT_TRUE(asks(keyer, "T 1\n", "RPRT 0\n"));
    ASSERT_TRUE(radio_hears(radio, before, kPttOn));

    logger.reset();
    EXPECT_FALSE(radio_hears(radio, before, kPttOff, 1s)) << "another client's leaving ended the transmission";
    EXPECT_TRUE(shows(*program, kTxMeter, lamp::kOnline));

    const WindowImage keyed = program->capture();
    keyer.reset();
    EXPECT_TRUE(radio_hears(radio, before, kPttOff, 1s)) << "the radio was left transmitting";
    EXPECT_TRUE(shows_receive(*program));
    EXPECT_TRUE(wait_until([&] { return status_line(program->capture()) != status_line(keyed); }, 2s))
        << "the status line does not say why";
}

// With a limit of 3 s, whichever way the radio was keyed, the link puts it back to receive after
// 3 s and not before; a space bar still held does not key it again until pressed anew.
TEST_F(UnattendedTransmit, TheTransmitLimitEndsEveryKindOfKeying) {
    ASSERT_NO_FATAL_FAILURE(start("3"));
    program->take_keyboard();
    const WindowImage before_keying = program->capture();

    // The space bar, held 6 s.
    std::size_t from = radio.received_frames().size();
    program->key_down("space");
    ASSERT_TRUE(radio_hears(radio, from, kPttOn));
    expect_cut_at_three_seconds(from, "held space bar");
    EXPECT_TRUE(shows_receive(*program));
    EXPECT_TRUE(wait_until([&] { return status_line(program->capture()) != status_line(before_keying); }, 2s));
    std::this_thread::sleep_for(2s);  // the hand still on the key
    program->key_up("space");
    EXPECT_EQ(count_heard(radio, from, kPttOn), 1u) << "the held key keyed the radio again";
    from = radio.received_frames().size();
    program->key_down("space");
    EXPECT_TRUE(radio_hears(radio, from, kPttOn)) << "a new press does not key the radio";
    program->key_up("space");
    ASSERT_TRUE(radio_hears(radio, from, kPttOff));

    // The on-screen button.
    from = radio.received_frames().size();
    program->click(kPttButton.x, kPttButton.y);
    ASSERT_TRUE(radio_hears(radio, from, kPttOn));
    expect_cut_at_three_seconds(from, "on-screen button");
    EXPECT_TRUE(shows_receive(*program));

    // A network client, which must send T 1 again to transmit again.
    TcpTestClient client(rig_port);
    from = radio.received_frames().size();
    ASSERT_TRUE(asks(client, "T 1\n", "RPRT 0\n"));
    ASSERT_TRUE(radio_hears(radio, from, kPttOn));
    expect_cut_at_three_seconds(from, "network client");
    EXPECT_TRUE(shows_receive(*program));
    EXPECT_TRUE(asks(client, "t\n", "0\n")) << client.received();

    // The radio's keyer, fed by a client once the program has read CW and break-in from the
    // radio: the keyer stopped first, then receive.
    radio.control("mode 3 1");
    radio.control("breakin 1");
    std::string text = "b";
    for (int word = 0; word < 40; ++word) text += " TEST";
    from = radio.received_frames().size();
    ASSERT_TRUE(wait_until([&] { return asks(client, text + "\n", "RPRT 0\n"); }, 12s)) << client.received();
    expect_cut_at_three_seconds(from, "keyer");
    EXPECT_TRUE(radio_hears(radio, from, kStopCw));
    EXPECT_TRUE(shows_receive(*program));
}

// A crash while transmitting: the handler writes receive to the port before the process dies, and
// it still dies of the same signal.
TEST_F(UnattendedTransmit, ACrashWhileTransmittingLeavesTheRadioInReceive) {
    for (const int signal_number : {SIGSEGV, SIGABRT}) {
        SCOPED_TRACE(signal_number);
        ASSERT_NO_FATAL_FAILURE(start());
        const std::size_t before = radio.received_frames().size();
        program->click(kPttButton.x, kPttButton.y);
        ASSERT_TRUE(radio_hears(radio, before, kPttOn));

        program->send_signal(signal_number);
        const auto status = program->wait_for_exit(10s);
        ASSERT_TRUE(status) << "the program did not die";
        EXPECT_TRUE(radio_hears(radio, before, kPttOff, 1s)) << "the crash left the radio transmitting";
#if defined(__SANITIZE_ADDRESS__)
        EXPECT_NE(*status, 0);  // the sanitizer's own report ends the process after ours
#else
        EXPECT_EQ(*status, 128 + signal_number);
#endif
        program.reset();
    }
}

}  // namespace
