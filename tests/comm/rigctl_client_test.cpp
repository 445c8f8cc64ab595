// A real rig-control client, rigctl's NET rigctl model, drives the virtual transceiver through
// the program: what it asks reaches the radio as the window's own actions would, and what it
// reads is what the window shows. Its Morse text reaches the radio's keyer; the keyer's stop and
// the wait for it to finish, which that client does not pass on, come from a plain line client.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/cw_keying.hpp"
#include "app/operator_actions.hpp"
#include "app/radio_app.hpp"
#include "app/rig_control.hpp"
#include "../rigctl/tcp_test_client.hpp"
#include "comm/cw_text.hpp"
#include "gui/widgets/tuning_knob.hpp"
#include "support/rigctl_process.hpp"
#include "support/virtual_radio_process.hpp"
#include "support/wait.hpp"
#include "temp_workdir.hpp"
#include "ui_harness.hpp"

namespace {

using namespace std::chrono_literals;

constexpr const char* kCentral = "##central";
const std::string kPttOn = "FE FE 94 E0 1C 00 01 FD";
const std::string kPttOff = "FE FE 94 E0 1C 00 00 FD";
const std::string kStopCw = "FE FE 94 E0 17 FF FD";

class RigctlClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(radio.ok());
        AppServices services;
        services.list_ports = [] { return std::vector<std::string>{}; };
        app.emplace(services);
        app->link.port_name = radio.port();
        ui.emplace(*app);
        app->connect();
        ASSERT_TRUE(app->link.connected);
        // The burst ends by putting the radio in receive; from then on the frames are the client's.
        ASSERT_TRUE(wait_until([&] { return radio_received(kPttOff); }, 3s));
        app->rig.settings.port = "0";
        set_rig_control_enabled(*app, true);
        ASSERT_NE(app->rig.server(), nullptr) << rig_control_status(*app);
        port = app->rig.server()->port();
    }

    void TearDown() override {
        if (app) app->on_exit();
    }

    bool radio_received(const std::string& bytes) {
        const auto frames = radio.received_frames();
        return std::any_of(frames.begin(), frames.end(), [&](const LoggedFrame& f) { return f.bytes == bytes; });
    }

    // Whether the radio received `later` after the last `first`.
    bool received_after(const std::string& first, const std::string& later) {
        const auto frames = radio.received_frames();
        const auto last_first =
            std::find_if(frames.rbegin(), frames.rend(), [&](const LoggedFrame& f) { return f.bytes == first; });
        return last_first != frames.rend() &&
               std::any_of(last_first.base(), frames.end(), [&](const LoggedFrame& f) { return f.bytes == later; });
    }

    // Runs the client to its end while the interface draws its frames; what it printed.
    std::string run_client(const std::vector<std::string>& commands) {
        RigctlProcess client(port, commands);
        EXPECT_TRUE(client.started());
        EXPECT_TRUE(wait_until([&] {
            ui->frame();
            return client.exit_status().has_value();
        }, 20s));
        EXPECT_EQ(client.exit_status(), 0) << client.output();
        return client.output();
    }

    // CW mode and semi break-in, set as the operator sets them, and taken by the radio.
    void ready_for_cw() {
        select_mode(*app, ic7300::Mode::cw);
        set_break_in(*app, 1);
        ASSERT_TRUE(frames_until([&] { return radio_received("FE FE 94 E0 16 47 01 FD"); }));
    }

    // Whether the radio answered `bytes` with FB (taken) rather than FA.
    bool radio_took(const std::string& bytes) {
        const auto& frames = radio.frames();
        const auto asked = std::find_if(frames.begin(), frames.end(),
                                        [&](const LoggedFrame& f) { return f.received && f.bytes == bytes; });
        const auto answer = std::find_if(asked, frames.end(), [](const LoggedFrame& f) { return !f.received; });
        return answer != frames.end() && answer->bytes == "FE FE E0 94 FB FD";
    }

    template <typename Condition>
    bool frames_until(Condition condition) {
        return wait_until([&] {
            ui->frame();
            return condition();
        }, 3s);
    }

    TempWorkdir workdir;
    VirtualRadioProcess radio;
    std::optional<RadioApp> app;
    std::optional<UiHarness> ui;
    std::uint16_t port = 0;
};

TEST_F(RigctlClientTest, ReadsTheFrequencyAndTunesLikeTheWheel) {
    EXPECT_EQ(run_client({"f", "F", "7074000", "f"}), "14074000\n7074000\n");
    // 7 074 000 Hz, least significant pair first.
    EXPECT_TRUE(wait_until([&] { return radio_received("FE FE 94 E0 05 00 40 07 07 00 FD"); }, 2s));
    ui->frame();
    EXPECT_EQ(app->state.frequency, 7'074'000u);
    EXPECT_EQ(app->state.frequency_a, 7'074'000u);
}

TEST_F(RigctlClientTest, DataModeIsUsbWithTheDataButton) {
    EXPECT_EQ(run_client({"M", "PKTUSB", "0", "m"}), "PKTUSB\n3000\n");
    EXPECT_TRUE(wait_until([&] { return radio_received("FE FE 94 E0 1A 06 01 01 FD"); }, 2s));
    EXPECT_TRUE(radio_received("FE FE 94 E0 06 01 01 FD"));
    EXPECT_EQ(app->state.mode, Mode::usb);
    EXPECT_TRUE(app->state.is_data_mode);
}

TEST_F(RigctlClientTest, PushToTalkKeysTheRadioAndTheExitPutsItBackToReceive) {
    // The client keys the radio, then leaves it keyed: leaving ends its transmission. Whether it
    // asks `t` of the program before it leaves (Hamlib 4.5) or answers from its own cache (4.6),
    // the radio is keyed, then back in receive.
    EXPECT_EQ(run_client({"T", "1", "t"}), "1\n");
    EXPECT_TRUE(wait_until([&] { return radio_received(kPttOn); }, 2s));
    EXPECT_TRUE(wait_until([&] { return received_after(kPttOn, kPttOff); }, 2s));
    EXPECT_EQ(run_client({"T", "0", "t"}), "0\n");
    EXPECT_TRUE(frames_until([&] { return !app->state.transmitting; }));

    const auto keyings = [&] {
        const auto frames = radio.received_frames();
        return std::count_if(frames.begin(), frames.end(), [](const LoggedFrame& f) { return f.bytes == kPttOn; });
    };
    const auto keyed_before = keyings();
    EXPECT_EQ(run_client({"T", "1"}), "");
    EXPECT_TRUE(wait_until([&] { return keyings() > keyed_before; }, 2s));
    app->on_exit();
    // The client's leaving or the exit, whichever came first, put the radio back in receive.
    EXPECT_TRUE(wait_until([&] { return received_after(kPttOn, kPttOff); }, 2s));
}

// A digital-mode program's split session: receive stays on VFO A while VFO B's frequency and mode
// are set and read back (the client itself selects VFO B around its reads). VFO B's mode is set
// with the client choosing VFO B, as Hamlib 4.6's client sends its `X` as a plain `M`. Where the radio reads
// and sets VFO B without selecting it, the receiver never leaves VFO A; older firmware refuses
// that, and the program selects VFO B and comes back, with the same answers.
TEST_F(RigctlClientTest, ASplitSessionSetsVfoBAndOnlyOlderFirmwareHasItsVfoSwitched) {
    const std::vector<std::string> session = {"S", "1", "VFOB", "I", "14076500", "V", "VFOB", "M", "USB", "2400",
                                              "V", "VFOA", "i", "x", "s"};
    const std::string answers = "14076500\nUSB\n2400\n1\nVFOB\n";
    const auto vfo_switches = [&](std::size_t from) {
        const auto frames = radio.received_frames();
        return std::count_if(frames.begin() + static_cast<std::ptrdiff_t>(from), frames.end(), [](const LoggedFrame& f) {
            return f.bytes == "FE FE 94 E0 07 00 FD" || f.bytes == "FE FE 94 E0 07 01 FD";
        });
    };
    // The radio has answered a read of VFO B (once per slow cycle).
    ASSERT_TRUE(wait_until([&] { ui->frame(); return app->link.other_vfo_direct; }, 8s));
    std::size_t from = radio.received_frames().size();
    EXPECT_EQ(run_client(session), answers);
    EXPECT_TRUE(wait_until([&] { return radio_received("FE FE 94 E0 26 01 01 00 02 FD"); }, 2s));
    EXPECT_TRUE(radio_received("FE FE 94 E0 25 01 00 65 07 14 00 FD"));
    EXPECT_TRUE(radio_received("FE FE 94 E0 0F 01 FD"));
    EXPECT_EQ(vfo_switches(from), 0);
    EXPECT_EQ(app->state.frequency_b, 14'076'500u);
    EXPECT_EQ(app->state.active_vfo, 0);
    EXPECT_EQ(app->state.frequency, 14'074'000u);

    // The same session against older firmware, on a fresh connection that learns it.
    app->disconnect();
    radio.control("firmware old");
    app->connect();
    ASSERT_TRUE(app->link.connected);
    ASSERT_TRUE(wait_until([&] { ui->frame(); return radio_received("FE FE 94 E0 25 01 FD"); }, 8s));
    from = radio.received_frames().size();
    EXPECT_EQ(run_client({"S", "1", "VFOB", "I", "7076000", "V", "VFOB", "M", "CW", "500", "V", "VFOA", "i", "x"}), "7076000\nCW\n500\n");
    EXPECT_TRUE(wait_until([&] { return radio_received("FE FE 94 E0 05 00 60 07 07 00 FD"); }, 2s));
    EXPECT_TRUE(wait_until([&] { return radio_received("FE FE 94 E0 06 03 02 FD"); }, 2s));
    EXPECT_GE(vfo_switches(from), 2);
    EXPECT_FALSE(app->link.other_vfo_direct);
    EXPECT_EQ(app->state.frequency_b, 7'076'000u);
    EXPECT_EQ(app->state.mode_b, Mode::cw);
    EXPECT_EQ(app->state.active_vfo, 0);
}

TEST_F(RigctlClientTest, LevelsReadTheMetersAndSetThePower) {
    const std::string output = run_client({"l", "STRENGTH", "L", "RFPOWER", "0.5", "l", "RFPOWER"});
    const std::size_t end = output.find('\n');
    ASSERT_NE(end, std::string::npos) << output;
    const int strength = std::stoi(output.substr(0, end));
    EXPECT_GE(strength, -54);
    EXPECT_LE(strength, 68);
    EXPECT_EQ(output.substr(end + 1), "0.501961\n");
    EXPECT_TRUE(wait_until([&] { return radio_received("FE FE 94 E0 14 0A 01 28 FD"); }, 2s));
    EXPECT_EQ(app->state.rf_power, 128);
}

TEST_F(RigctlClientTest, AnOpenSessionSeesTheOperatorTuneInTheWindow) {
    RigctlProcess client(port, {});
    const auto printed = [&](const std::string& text) {
        return wait_until([&] {
            ui->frame();
            return client.output().find(text) != std::string::npos;
        }, 10s);
    };
    client.send("f");
    ASSERT_TRUE(printed("14074000")) << client.output();

    ASSERT_TRUE(ui->locate(kCentral, kTuningKnobId));
    app->vfo_step = 1'000;
    ui->wheel(1.0f);
    ASSERT_EQ(app->state.frequency, 14'075'000u);
    // The client answers `f` from a cache of its own for about a second after it last asked the
    // program; like a logger, the test asks again until the new frequency comes.
    auto next_ask = std::chrono::steady_clock::now();
    const bool seen = wait_until([&] {
        ui->frame();
        if (std::chrono::steady_clock::now() >= next_ask) {
            client.send("f");
            next_ask = std::chrono::steady_clock::now() + 200ms;
        }
        return client.output().find("14075000") != std::string::npos;
    }, 10s);
    EXPECT_TRUE(seen) << client.output();
}

// The keyer's speed, read back as the radio reported it, and set in WPM.
TEST_F(RigctlClientTest, TheKeyersSpeedIsReadAndSetInWordsPerMinute) {
    EXPECT_EQ(run_client({"l", "KEYSPD", "L", "KEYSPD", "30", "l", "KEYSPD"}), "20\n30\n");
    // 30 WPM is level 146 of the radio's 6-48 WPM.
    EXPECT_TRUE(wait_until([&] { return radio_received("FE FE 94 E0 14 0C 01 46 FD"); }, 2s));
}

// In CW with break-in, the client's text goes to the radio's keyer upper-cased; another client's
// \stop_morse stops the keyer and puts the radio back in receive while the sender stays connected.
TEST_F(RigctlClientTest, MorseTextReachesTheRadiosKeyerAndAStopStopsIt) {
    ready_for_cw();
    const std::string text = "FE FE 94 E0 17 43 51 20 54 45 53 54 FD";  // "CQ TEST"
    RigctlProcess sender(port, {});
    ASSERT_TRUE(sender.started());
    sender.send("b cq test");
    ASSERT_TRUE(frames_until([&] { return radio_took(text); })) << sender.output();

    TcpTestClient logger(port);
    ASSERT_TRUE(logger.connected());
    logger.send("\\stop_morse\n");
    EXPECT_TRUE(frames_until([&] { return logger.received() == "RPRT 0\n"; })) << logger.received();
    EXPECT_TRUE(frames_until([&] { return received_after(text, kStopCw) && received_after(kStopCw, kPttOff); }));
    EXPECT_FALSE(app->cw.queue.active());
    EXPECT_FALSE(sender.exit_status()) << "the stop came from the sender's leaving";
}

// A client that leaves while its text is on the air takes it with it: the keyer stops.
TEST_F(RigctlClientTest, ASenderLeavingStopsItsText) {
    ready_for_cw();
    EXPECT_EQ(run_client({"b", "cq cq cq de f4abc k"}), "");
    const std::string text = "FE FE 94 E0 17 43 51 20 43 51 20 43 51 20 44 45 20 46 34 41 42 43 20 4B FD";
    EXPECT_TRUE(frames_until([&] { return received_after(text, kStopCw) && received_after(kStopCw, kPttOff); }));
    EXPECT_FALSE(app->cw.queue.active());
}

// \wait_morse is answered once the keyer has sent the whole text, not before, and the text is not
// cut short.
TEST_F(RigctlClientTest, WaitMorseIsAnsweredOnceTheTextHasBeenSent) {
    ready_for_cw();
    TcpTestClient logger(port);
    ASSERT_TRUE(logger.connected());
    const auto asked = std::chrono::steady_clock::now();
    logger.send("b E E\n\\wait_morse\n");
    ASSERT_TRUE(wait_until([&] {
        ui->frame();
        return logger.received() == "RPRT 0\nRPRT 0\n";
    }, 10s)) << logger.received();
    EXPECT_GE(std::chrono::steady_clock::now() - asked, civ::cw::send_time("E E", 20));
    const std::string text = "FE FE 94 E0 17 45 20 45 FD";
    EXPECT_TRUE(radio_took(text));
    EXPECT_TRUE(wait_until([&] { return received_after(text, kPttOff); }, 2s));
    EXPECT_FALSE(received_after(text, kStopCw));
}

}  // namespace
