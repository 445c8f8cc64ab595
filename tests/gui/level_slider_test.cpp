// The level sliders of the gains window.
#include "draw_probe.hpp"
#include "gui_fixture.hpp"

#include "gui/panels/floating_windows.hpp"
#include "gui/widgets/level_slider.hpp"

// Checks the level sliders at three depths: the arithmetic between pointer, level and percentage,
// the gains window bound to the application, and one slider drawn alone in a test window. The
// drawing tests pass panel() to the harness for every frame and then read the shapes back from the
// window's draw list by colour. The slider writes into value and its result is gathered in
// changed, so both outlast the several frames a gesture takes.
TEST(LevelSliderMathTest, PercentAndPointerPosition) {
    EXPECT_EQ(level_percent(0), 0);
    EXPECT_EQ(level_percent(128), 50);
    EXPECT_EQ(level_percent(255), 100);
    EXPECT_EQ(level_at(100.0f, 0.0f, 200.0f), 128);  // 127.5 rounds up
    // Left of the track the level stays at 0 and right of it at 255, so a drag may leave the
    // slider.
    EXPECT_EQ(level_at(-50.0f, 0.0f, 200.0f), 0);
    EXPECT_EQ(level_at(900.0f, 0.0f, 200.0f), 255);
}

using LevelSliderTest = GuiTest;

TEST_F(LevelSliderTest, DraggingSetsTheLevelStampsTheGuardAndSendsWhileConnected) {
    auto [tx, rx] = make_channel<LinkCommand>();
    app->link.command_tx = std::move(tx);
    app->link.connected = true;
    ui->view.show_gains_window = true;
    ui->frames(2);
    const auto track = ui->locate(kGainsWindowTitle, "Volume / AF Gain");
    ASSERT_TRUE(track);
    const ImRect area = ui->find_window(kGainsWindowTitle)->Rect();
    // An old stamp makes the later check meaningful: it passes only if the drag itself renews it.
    app->last_local_change -= std::chrono::seconds(5);
    const auto before = Clock::now();

    ui->drag(*track, ImVec2(area.Max.x + 100.0f, track->y));
    EXPECT_EQ(app->state.af_gain, 255);
    EXPECT_GE(app->last_local_change, before);
    // A drag may send several commands on its way, so the channel is emptied and just the last one
    // has to carry the final level.
    std::optional<LinkCommand> last;
    while (auto command = rx.try_receive()) last = std::move(command);
    EXPECT_EQ(last, LinkCommand(SetAfGain{255}));

    ui->drag(*track, ImVec2(area.Min.x - 100.0f, track->y));
    EXPECT_EQ(app->state.af_gain, 0);
}

namespace {

constexpr const char* kTestWindow = "slider test";
const ImU32 kColour = IM_COL32(183, 28, 28, 255);
const ImU32 kTrack = IM_COL32(15, 15, 18, 255);
const ImU32 kThumb = IM_COL32(180, 180, 185, 255);

// One slider on a track 200 points wide, starting at x = 308.
class LevelSliderDrawTest : public GuiTest {
protected:
    std::function<void()> panel() {
        return [this] {
            ImGui::SetNextWindowPos(ImVec2(300, 300));
            // 216 points less 8 on each side leave the track its 200, from 300 + 8 = 308.
            ImGui::SetNextWindowSize(ImVec2(216, 80));
            ImGui::Begin(kTestWindow, nullptr, ImGuiWindowFlags_NoDecoration);
            changed |= level_slider("Niveau", value, kColour);
            ImGui::End();
        };
    }

    const ImDrawList& list() const { return *ui->find_window(kTestWindow)->DrawList; }
    // Needs a frame drawn with panel() first, as the bounds are used without a check.
    ImRect track() const { return shape_of(*colour_bounds(list(), kTrack)); }
    // Shapes of a colour on the track's band; the percentage above it has the slider's colour too.
    std::optional<ImRect> on_track(ImU32 colour) const {
        ImRect band = track();
        // Three points up and down take in the thumb, which overhangs the track by 2, but not the
        // percentage.
        band.Expand(ImVec2(10.0f, 3.0f));
        const auto bounds = colour_bounds(list(), colour, band);
        return bounds ? std::optional(shape_of(*bounds)) : std::nullopt;
    }

    std::uint8_t value = 0;
    bool changed = false;
};

}  // namespace

TEST_F(LevelSliderDrawTest, ThumbStraddlesTheEndsAndTheFillFollowsTheValue) {
    ui->frames(2, panel());
    const ImRect r = track();
    ASSERT_NEAR(r.Min.x, 308.0f, 0.01f);
    ASSERT_NEAR(r.GetWidth(), 200.0f, 0.01f);
    // At level 0 no fill is drawn at all, rather than one of no width.
    EXPECT_FALSE(on_track(kColour));
    auto thumb = on_track(kThumb);
    ASSERT_TRUE(thumb);
    EXPECT_NEAR(thumb->Min.x, r.Min.x - 2.0f, 0.01f);
    EXPECT_NEAR(thumb->Max.x, r.Min.x + 4.0f, 0.01f);
    EXPECT_NEAR(thumb->Min.y, r.Min.y - 2.0f, 0.01f);
    EXPECT_NEAR(thumb->Max.y, r.Max.y + 2.0f, 0.01f);

    value = 255;
    ui->frame(panel());
    const auto fill = on_track(kColour);
    ASSERT_TRUE(fill);
    EXPECT_NEAR(fill->Min.x, r.Min.x, 0.01f);
    EXPECT_NEAR(fill->Max.x, r.Max.x, 0.01f);
    thumb = on_track(kThumb);
    ASSERT_TRUE(thumb);
    EXPECT_NEAR(thumb->Min.x, r.Max.x - 4.0f, 0.01f);
    EXPECT_NEAR(thumb->Max.x, r.Max.x + 2.0f, 0.01f);
}

TEST_F(LevelSliderDrawTest, ClickJumpsToThePointAndADragWithinOneStepReportsNothing) {
    const auto at = ui->locate(kTestWindow, "Niveau", panel());
    ASSERT_TRUE(at);
    const ImVec2 middle(308.0f + 100.0f, at->y);
    ui->click_at(middle, panel());
    EXPECT_EQ(value, 128);  // 127.5 rounds up
    EXPECT_TRUE(changed);

    changed = false;
    // 100.3 / 200 * 255 is 127.9, which still rounds to 128.
    ui->drag(middle, ImVec2(middle.x + 0.3f, middle.y), 3, panel());  // a step is 0.78 points
    EXPECT_EQ(value, 128);
    EXPECT_FALSE(changed);
}
