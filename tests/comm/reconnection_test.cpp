// Reopening a lost link by itself, against the virtual transceiver: the radio hangs up (its USB
// port vanishes) and comes back under the same path, as a radio switched off and on does.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "app/pump.hpp"
#include "app/operator_actions.hpp"
#include "app/radio_app.hpp"
#include "app/rig_control.hpp"
#include "support/virtual_radio_process.hpp"
#include "support/wait.hpp"
#include "temp_workdir.hpp"

namespace {

using namespace std::chrono_literals;

constexpr std::size_t kBurstLength = 19;
const std::string kPttOn = "FE FE 94 E0 1C 00 01 FD";

class ReconnectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        AppServices services;
        services.list_ports = [] { return std::vector<std::string>{}; };
        app.emplace(services);
        app->link.port_name = link_path;
        radio.emplace(std::vector<std::string>{"--link", link_path});
        ASSERT_TRUE(radio->ok());
    }

    void TearDown() override { app->on_exit(); }

    // Connects, lets the burst through (and with `transmitting`, keys the radio with the push-to-talk
    // button), then switches the radio off: its port disappears.
    void lose_the_radio(bool transmitting = false) {
        app->connect();
        ASSERT_TRUE(app->link.connected);
        ASSERT_TRUE(wait_until([&] { return radio->received_frames().size() >= kBurstLength; }, 3s));
        if (transmitting) {
            toggle_transmitting(*app);
            ASSERT_TRUE(wait_until([&] { return heard(kPttOn); }, 3s));
        }
        radio->control("hangup");
        ASSERT_TRUE(radio->wait_for_exit(2s));
        ASSERT_TRUE(wait_until([&] { pump(*app, Clock::now()); return !app->link.connected; }, 3s));
        EXPECT_TRUE(app->status_text.starts_with("Liaison série perdue : ")) << app->status_text;
        radio.reset();
    }

    bool heard(const std::string& bytes) {
        const auto frames = radio->received_frames();
        return std::any_of(frames.begin(), frames.end(), [&](const auto& f) { return f.bytes == bytes; });
    }

    TempWorkdir workdir;
    const std::string link_path = (workdir.path() / "ic7300").string();
    std::optional<RadioApp> app;
    std::optional<VirtualRadioProcess> radio;
};

TEST_F(ReconnectionTest, TheSamePortIsTriedEveryTwoSecondsUntilTheRadioIsBack) {
    set_auto_reconnect(*app, true);
    lose_the_radio();
    // The first attempt finds no port: the status says so, and the next one is 2 s later.
    ASSERT_TRUE(wait_until([&] { pump(*app, Clock::now()); return app->link.reconnect_attempts == 1; }, 4s));
    EXPECT_EQ(app->status_text, "Reconnexion automatique à " + link_path +
                                    " : tentative 1 sans réponse, nouvel essai dans 2 s");
    EXPECT_FALSE(app->link.connected);
    const auto wait = app->until_reconnect(Clock::now());
    ASSERT_TRUE(wait);
    EXPECT_GT(*wait, 1500ms);

    radio.emplace(std::vector<std::string>{"--link", link_path});
    ASSERT_TRUE(radio->ok());
    ASSERT_TRUE(wait_until([&] { pump(*app, Clock::now()); return app->link.connected; }, 5s)) << app->status_text;
    EXPECT_FALSE(app->link.reconnect_at);
    // The radio that came back is brought in line again, as the connect button does.
    EXPECT_TRUE(wait_until([&] { return radio->received_frames().size() >= kBurstLength; }, 3s));
    EXPECT_EQ(radio->received_frames().front().bytes, "FE FE 94 E0 07 00 FD");
    EXPECT_EQ(radio->received_frames()[kBurstLength - 1].bytes, "FE FE 94 E0 1C 00 00 FD");
}

TEST_F(ReconnectionTest, WithTheOptionOffNothingIsRetried) {
    lose_the_radio();
    radio.emplace(std::vector<std::string>{"--link", link_path});
    ASSERT_TRUE(radio->ok());
    const auto until = Clock::now() + 3s;
    wait_until([&] { pump(*app, Clock::now()); return Clock::now() >= until; }, 4s);
    EXPECT_FALSE(app->link.connected);
    EXPECT_FALSE(app->until_reconnect(Clock::now()));
    EXPECT_TRUE(radio->received_frames().empty());
}

TEST_F(ReconnectionTest, TheConnectButtonStopsTheAttempts) {
    set_auto_reconnect(*app, true);
    lose_the_radio();
    ASSERT_TRUE(app->until_reconnect(Clock::now()));
    app->connect();  // no radio: it fails, and leaves the reopening to the operator
    EXPECT_FALSE(app->link.connected);
    EXPECT_FALSE(app->until_reconnect(Clock::now()));
    EXPECT_EQ(StationDb::load_settings().at("auto_reconnect"), "1");
}

// RF in the shack drops the radio's USB link mid-transmission: the window turns to receive at once,
// and the radio that comes back is put in receive and never keyed again by the program.
TEST_F(ReconnectionTest, ARadioLostWhileTransmittingComesBackInReceive) {
    set_auto_reconnect(*app, true);
    lose_the_radio(true);
    EXPECT_FALSE(app->state.transmitting);

    radio.emplace(std::vector<std::string>{"--link", link_path});
    ASSERT_TRUE(radio->ok());
    ASSERT_TRUE(wait_until([&] { pump(*app, Clock::now()); return app->link.connected; }, 5s)) << app->status_text;
    // The burst, then a few rounds of polling.
    ASSERT_TRUE(wait_until([&] { pump(*app, Clock::now()); return radio->received_frames().size() >= kBurstLength + 8; }, 5s));
    EXPECT_EQ(radio->received_frames()[kBurstLength - 1].bytes, "FE FE 94 E0 1C 00 00 FD");
    EXPECT_FALSE(heard(kPttOn)) << "the reconnection keyed the radio";
    EXPECT_FALSE(app->state.transmitting);
}

}  // namespace
