// Connecting and disconnecting the application, with a real link worker and the virtual
// transceiver at the other end of the line.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include "app/pump.hpp"
#include "app/radio_app.hpp"
#include "app/scope_actions.hpp"
#include "comm/serial_port.hpp"
#include "support/virtual_radio_process.hpp"
#include "support/wait.hpp"
#include "temp_workdir.hpp"

namespace {

using namespace std::chrono_literals;

constexpr std::size_t kBurstLength = 19;
const std::string kPttOn = "FE FE 94 E0 1C 00 01 FD";
const std::string kPttOff = "FE FE 94 E0 1C 00 00 FD";
const std::string kScopeOutputOn = "FE FE 94 E0 27 11 01 FD";
const std::string kScopeOutputOff = "FE FE 94 E0 27 11 00 FD";
// "Select VFO mode" on an Icom radio: it would pull the radio out of memory mode.
const std::string kBareVfoCommand = "FE FE 94 E0 07 FD";
// The settings re-read while receiving, one every 150 ms, in this order.
const std::vector<std::string> kSlowCycle = {
    "FE FE 94 E0 03 FD",    "FE FE 94 E0 04 FD",    "FE FE 94 E0 0F FD",    "FE FE 94 E0 14 01 FD",
    "FE FE 94 E0 14 02 FD", "FE FE 94 E0 14 03 FD", "FE FE 94 E0 14 0A FD", "FE FE 94 E0 14 0B FD",
    "FE FE 94 E0 14 0E FD", "FE FE 94 E0 14 15 FD", "FE FE 94 E0 16 02 FD", "FE FE 94 E0 11 FD",
    "FE FE 94 E0 16 12 FD", "FE FE 94 E0 1C 01 FD", "FE FE 94 E0 1A 05 00 60 FD", "FE FE 94 E0 1A 05 00 65 FD",
    "FE FE 94 E0 25 01 FD", "FE FE 94 E0 26 01 FD",
};

AppServices without_port_enumeration() {
    AppServices services;
    services.list_ports = [] { return std::vector<std::string>{}; };
    return services;
}

std::vector<std::string> received_bytes(VirtualRadioProcess& radio) {
    std::vector<std::string> bytes;
    for (const auto& frame : radio.received_frames()) bytes.push_back(frame.bytes);
    return bytes;
}

bool contains_after(const std::vector<std::string>& frames, const std::string& first, const std::string& then) {
    const auto at = std::find(frames.begin(), frames.end(), first);
    return at != frames.end() && std::find(at, frames.end(), then) != frames.end();
}

bool is_slow_poll(const LoggedFrame& frame) {
    return std::find(kSlowCycle.begin(), kSlowCycle.end(), frame.bytes) != kSlowCycle.end();
}

// Average time between consecutive sendings of `bytes`, or zero when it went out less than twice.
std::chrono::milliseconds mean_period(const std::vector<LoggedFrame>& frames, const std::string& bytes) {
    std::vector<Clock::time_point> sent;
    for (const auto& frame : frames)
        if (frame.bytes == bytes) sent.push_back(frame.at);
    if (sent.size() < 2) return 0ms;
    return std::chrono::duration_cast<std::chrono::milliseconds>(sent.back() - sent.front()) /
           static_cast<long>(sent.size() - 1);
}

class ConnectionTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(radio.ok()); }

    // The port is free again once the worker has ended and closed it.
    bool port_released() {
        return wait_until([&] { return open_serial_port(radio.port(), 115200, 10ms).ok(); }, 1s);
    }

    TempWorkdir workdir;
    VirtualRadioProcess radio;
};

TEST(ConnectionFailure, MissingPortLeavesTheApplicationOfflineWithOneErrorLine) {
    TempWorkdir workdir;
    RadioApp app(without_port_enumeration());
    app.link.port_name = "/dev/kestrin-no-such-port";

    testing::internal::CaptureStderr();
    EXPECT_FALSE(app.connect());
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Erreur d'ouverture: No such file or directory (os error 2)\n");
    EXPECT_EQ(app.status_text, "Erreur d'ouverture: No such file or directory (os error 2)");
    EXPECT_FALSE(app.link.connected);
    app.send_if_connected(SetFrequency{7'000'000});  // nothing listens; nothing breaks
}

TEST_F(ConnectionTest, ReconnectingAfterALostLinkSendsTheBurstAgain) {
    RadioApp app(without_port_enumeration());
    app.link.port_name = radio.port();
    EXPECT_TRUE(app.connect());
    ASSERT_TRUE(app.link.connected);
    ASSERT_TRUE(wait_until([&] { return radio.received_frames().size() > kBurstLength; }, 3s));
    const auto first = received_bytes(radio);
    const std::vector<std::string> first_burst(first.begin(), first.begin() + kBurstLength);

    radio.control("silent");
    ASSERT_TRUE(wait_until([&] { pump(app, Clock::now()); return !app.link.connected; }, 6s));
    EXPECT_EQ(app.status_text, kCatLostText);
    ASSERT_TRUE(port_released());

    radio.control("talk");
    const std::size_t before = radio.received_frames().size();
    app.connect();
    ASSERT_TRUE(app.link.connected);
    EXPECT_EQ(app.status_text, "Connecté à " + radio.port() + " @ 115200 bauds");
    ASSERT_TRUE(wait_until([&] { return radio.received_frames().size() >= before + kBurstLength; }, 3s));
    const auto all = received_bytes(radio);
    const std::vector<std::string> second_burst(all.begin() + static_cast<std::ptrdiff_t>(before),
                                                all.begin() + static_cast<std::ptrdiff_t>(before + kBurstLength));
    // The radio took the first burst, so the values read back are the same ones.
    EXPECT_EQ(second_burst, first_burst);
    app.on_exit();
}

TEST_F(ConnectionTest, BurstCarriesEachFieldIntoItsOwnCommand) {
    RadioApp app(without_port_enumeration());
    app.link.port_name = radio.port();
    // Every value differs from the defaults and from the others, so a command built from the
    // wrong field shows; the on/off values alternate along the burst for the same reason.
    RadioState& s = app.state;
    s.active_vfo = 1;
    s.frequency_b = 7'074'000;
    s.mode_b = Mode::fm;
    s.filter_b = 3;
    s.is_data_mode_b = true;
    s.load_active_vfo();
    s.split_active = false;
    s.af_gain = 101;
    s.rf_gain = 202;
    s.squelch = 33;
    s.mic_gain = 144;
    s.rf_power = 155;
    s.comp_level = 166;
    s.monitor_level = 177;
    s.preamp = 2;
    s.attenuator = true;
    s.agc = 1;
    s.tuner = false;
    s.usb_rx_level = 188;
    s.usb_tx_level = 199;
    s.transmitting = true;  // the push-to-talk button pressed offline: a new link never keys the radio

    app.connect();
    ASSERT_TRUE(app.link.connected);
    EXPECT_FALSE(s.transmitting);
    ASSERT_TRUE(wait_until([&] { return radio.received_frames().size() >= kBurstLength; }, 3s));
    const auto received = received_bytes(radio);
    EXPECT_EQ(std::vector<std::string>(received.begin(), received.begin() + kBurstLength),
              (std::vector<std::string>{
                  "FE FE 94 E0 07 01 FD",                  // VFO B
                  "FE FE 94 E0 05 00 40 07 07 00 FD",      // 7 074 000 Hz
                  "FE FE 94 E0 06 05 03 FD",               // FM, filter 3
                  "FE FE 94 E0 1A 06 01 03 FD",            // data mode on, with that filter
                  "FE FE 94 E0 0F 00 FD",                  // split off
                  "FE FE 94 E0 14 01 01 01 FD",            // AF 101
                  "FE FE 94 E0 14 02 02 02 FD",            // RF gain 202
                  "FE FE 94 E0 14 03 00 33 FD",            // squelch 33
                  "FE FE 94 E0 14 0B 01 44 FD",            // mic gain 144
                  "FE FE 94 E0 14 0A 01 55 FD",            // RF power 155
                  "FE FE 94 E0 14 0E 01 66 FD",            // compressor 166
                  "FE FE 94 E0 14 15 01 77 FD",            // monitor 177
                  "FE FE 94 E0 16 02 02 FD",               // AMP2
                  "FE FE 94 E0 11 20 FD",                  // attenuator on
                  "FE FE 94 E0 16 12 01 FD",               // AGC fast
                  "FE FE 94 E0 1C 01 00 FD",               // tuner off
                  "FE FE 94 E0 1A 05 00 60 01 88 FD",      // USB audio out 188
                  "FE FE 94 E0 1A 05 00 65 01 99 FD",      // USB modulation 199
                  kPttOff,                                 // receive
              }));
    app.on_exit();
}

TEST_F(ConnectionTest, OnlineTheSlowCycleReadsEighteenSettingsInTurnAndNeverSelectsVfoMode) {
    RadioApp app(without_port_enumeration());
    app.link.port_name = radio.port();
    app.connect();
    ASSERT_TRUE(app.link.connected);
    const auto until = Clock::now() + 10s;
    ASSERT_TRUE(wait_until([&] { pump(app, Clock::now()); return !app.link.connected || Clock::now() >= until; }, 12s));
    ASSERT_TRUE(app.link.connected) << app.status_text;
    app.on_exit();

    const auto received = radio.received_frames();
    ASSERT_GT(received.size(), kBurstLength);
    const std::vector<LoggedFrame> polls(received.begin() + kBurstLength, received.end());
    EXPECT_TRUE(std::none_of(polls.begin(), polls.end(), [](const LoggedFrame& f) { return f.bytes == kBareVfoCommand; }));

    std::vector<LoggedFrame> slow;
    std::copy_if(polls.begin(), polls.end(), std::back_inserter(slow), is_slow_poll);
    // About 66 in ten seconds; far fewer only on a machine too busy to judge the order by.
    ASSERT_GE(slow.size(), 2 * kSlowCycle.size());
    for (std::size_t i = 0; i < slow.size(); ++i)
        EXPECT_EQ(slow[i].bytes, kSlowCycle[i % kSlowCycle.size()]) << "slow poll " << i;
    // Eighteen steps of at least 150 ms each: each setting comes round about every 2.7 s.
    for (const auto& bytes : kSlowCycle) {
        EXPECT_GE(mean_period(slow, bytes), 2680ms) << bytes;
        EXPECT_LE(mean_period(slow, bytes), 4000ms) << bytes;
    }
}

TEST_F(ConnectionTest, DisconnectingWhileTransmittingPutsTheRadioBackToReceive) {
    RadioApp app(without_port_enumeration());
    app.link.port_name = radio.port();
    app.connect();
    ASSERT_TRUE(app.link.connected);
    app.state.transmitting = true;
    app.send_if_connected(SetPtt{true});
    ASSERT_TRUE(wait_until([&] { return contains_after(received_bytes(radio), kPttOn, "FE FE 94 E0 15 11 FD"); }, 3s));

    app.disconnect();
    EXPECT_FALSE(app.link.connected);
    ASSERT_TRUE(port_released());
    EXPECT_TRUE(wait_until([&] { return contains_after(received_bytes(radio), kPttOn, kPttOff); }, 1s));
}

TEST_F(ConnectionTest, ExitWaitsUntilTheReceiveCommandIsWrittenAndThePortClosed) {
    RadioApp app(without_port_enumeration());
    app.link.port_name = radio.port();
    app.connect();
    ASSERT_TRUE(app.link.connected);
    ASSERT_TRUE(wait_until([&] { return radio.received_frames().size() > kBurstLength; }, 3s));
    app.state.transmitting = true;
    app.send_if_connected(SetPtt{true});
    ASSERT_TRUE(wait_until([&] { return contains_after(received_bytes(radio), kPttOn, "FE FE 94 E0 15 11 FD"); }, 3s));

    app.on_exit();
    // The worker has ended by the time the exit hook returns: the port is free at once.
    EXPECT_TRUE(open_serial_port(radio.port(), 115200, 10ms).ok());
    EXPECT_TRUE(wait_until([&] { return contains_after(received_bytes(radio), kPttOn, kPttOff); }, 1s));
}

// The radio keeps its scope open when the program lets go of it, but must stop streaming sweeps to
// a port nobody reads: the output goes off on the wire before the port is closed.
TEST_F(ConnectionTest, ClosingWithTheScopeOpenSwitchesItsOutputOffBeforeLettingGoOfThePort) {
    const struct {
        const char* name;
        void (*close)(RadioApp&);
    } cases[] = {
        {"disconnect", [](RadioApp& app) { app.disconnect(); }},
        {"exit", [](RadioApp& app) { app.on_exit(); }},
    };
    // Whether the radio has read `bytes` since its `from`th frame.
    const auto heard_since = [&](std::size_t from, const std::string& bytes) {
        const auto frames = received_bytes(radio);
        return std::find(frames.begin() + static_cast<std::ptrdiff_t>(from), frames.end(), bytes) != frames.end();
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RadioApp app(without_port_enumeration());
        app.link.port_name = radio.port();
        const std::size_t connected_at = radio.received_frames().size();
        app.connect();
        ASSERT_TRUE(app.link.connected);
        show_scope(app, true);
        ASSERT_TRUE(wait_until([&] { return heard_since(connected_at, kScopeOutputOn); }, 3s));
        const std::size_t before = radio.received_frames().size();

        c.close(app);
        ASSERT_TRUE(port_released());
        EXPECT_TRUE(wait_until([&] { return heard_since(before, kScopeOutputOff); }, 1s));
    }
}

}  // namespace
