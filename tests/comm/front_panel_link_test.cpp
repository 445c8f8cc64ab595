// The front panel against the virtual transceiver, in real time: what the operator does reaches
// the radio as frames, and what the radio does shows on the panel.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/radio_app.hpp"
#include "gui/widgets/tuning_knob.hpp"
#include "support/virtual_radio_process.hpp"
#include "support/wait.hpp"
#include "temp_workdir.hpp"
#include "ui_harness.hpp"

namespace {

using namespace std::chrono_literals;

constexpr const char* kCentral = "##central";

class FrontPanelLinkTest : public ::testing::Test {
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
    }

    void TearDown() override {
        if (app) app->on_exit();
    }

    bool radio_received(const std::string& bytes) {
        const auto frames = radio.received_frames();
        return std::any_of(frames.begin(), frames.end(), [&](const LoggedFrame& f) { return f.bytes == bytes; });
    }

    // Runs frames of the interface (which take the link's events) until `condition` holds.
    template <typename Condition>
    bool frames_until(Condition condition, std::chrono::milliseconds limit) {
        return wait_until([&] {
            ui->frame();
            return condition();
        }, limit);
    }

    TempWorkdir workdir;
    VirtualRadioProcess radio;
    std::optional<RadioApp> app;
    std::optional<UiHarness> ui;
};

TEST_F(FrontPanelLinkTest, WheelOverTheReadoutTunesTheRadio) {
    const auto knob = ui->locate(kCentral, kTuningKnobId);
    ASSERT_TRUE(knob);
    app->vfo_step = 1'000;
    ui->wheel(1.0f);
    ui->wheel(1.0f);
    EXPECT_EQ(app->state.frequency, 14'076'000u);
    // 14 076 000 Hz, least significant pair first.
    EXPECT_TRUE(wait_until([&] { return radio_received("FE FE 94 E0 05 00 60 07 14 00 FD"); }, 2s));
}

TEST_F(FrontPanelLinkTest, FrequencyChangedOnTheRadioShowsAfterTheGuard) {
    // After the connect burst (its last command puts the radio in receive), the radio has taken
    // the application's values; from then on its own changes are the news.
    ASSERT_TRUE(wait_until([&] { return radio_received("FE FE 94 E0 1C 00 00 FD"); }, 3s));
    radio.control("dial 7100000");
    EXPECT_TRUE(frames_until([&] { return app->state.frequency == 7'100'000; }, 5s));
    EXPECT_EQ(app->state.frequency_a, 7'100'000u);
}

// The operator turns the VFO not in use on the radio (a swap, a turn, a swap back): the VFO B box
// follows at the next read of that VFO, made once per slow cycle, and VFO A's stays as it was.
TEST_F(FrontPanelLinkTest, TheUnselectedVfoTurnedOnTheRadioShowsInItsBox) {
    ASSERT_TRUE(wait_until([&] { return radio_received("FE FE 94 E0 1C 00 00 FD"); }, 3s));
    radio.control("other 7123000");
    EXPECT_TRUE(frames_until([&] { return app->state.frequency_b == 7'123'000; }, 8s));
    EXPECT_EQ(app->state.frequency_a, 14'074'000u);
    EXPECT_EQ(app->state.active_vfo, 0);
    EXPECT_FALSE(radio_received("FE FE 94 E0 07 01 FD"));
}

TEST_F(FrontPanelLinkTest, SpaceBarKeysTheRadioAndTheMetersFollowTransmit) {
    ui->move_to(ImVec2(600.0f, 400.0f));
    ui->key_down(ImGuiKey_Space);
    EXPECT_TRUE(wait_until([&] { return radio_received("FE FE 94 E0 1C 00 01 FD"); }, 2s));
    // Transmitting, the link reads the output power meter instead of the S-meter.
    EXPECT_TRUE(wait_until([&] { return radio_received("FE FE 94 E0 15 11 FD"); }, 2s));
    EXPECT_TRUE(frames_until([&] { return app->state.po_meter > 0; }, 2s));
    EXPECT_TRUE(app->state.transmitting);

    ui->key_up(ImGuiKey_Space);
    EXPECT_FALSE(app->state.transmitting);
    EXPECT_TRUE(wait_until([&] { return radio_received("FE FE 94 E0 1C 00 00 FD"); }, 2s));
}

}  // namespace
