// The level sliders of the gains window.
#include "gui_fixture.hpp"

#include <imgui_internal.h>

#include "gui/panels/floating_windows.hpp"
#include "gui/widgets/level_slider.hpp"

TEST(LevelSliderMathTest, PercentAndPointerPosition) {
    EXPECT_EQ(level_percent(0), 0);
    EXPECT_EQ(level_percent(128), 50);
    EXPECT_EQ(level_percent(255), 100);
    EXPECT_EQ(level_at(100.0f, 0.0f, 200.0f), 128);  // 127.5 rounds up
    EXPECT_EQ(level_at(-50.0f, 0.0f, 200.0f), 0);
    EXPECT_EQ(level_at(900.0f, 0.0f, 200.0f), 255);
}

using LevelSliderTest = GuiTest;

TEST_F(LevelSliderTest, DraggingSetsTheLevelStampsTheGuardAndSendsWhileConnected) {
    auto [tx, rx] = make_channel<LinkCommand>();
    app->command_tx = std::move(tx);
    app->connected = true;
    app->show_gains_window = true;
    ui->frames(2);
    const auto track = ui->locate(kGainsWindowTitle, "Volume / AF Gain");
    ASSERT_TRUE(track);
    const ImRect area = ui->find_window(kGainsWindowTitle)->Rect();
    app->last_local_change -= std::chrono::seconds(5);
    const auto before = Clock::now();

    ui->drag(*track, ImVec2(area.Max.x + 100.0f, track->y));
    EXPECT_EQ(app->state.af_gain, 255);
    EXPECT_GE(app->last_local_change, before);
    std::optional<LinkCommand> last;
    while (auto command = rx.try_receive()) last = std::move(command);
    EXPECT_EQ(last, LinkCommand(SetAfGain{255}));

    ui->drag(*track, ImVec2(area.Min.x - 100.0f, track->y));
    EXPECT_EQ(app->state.af_gain, 0);
}
