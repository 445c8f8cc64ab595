// The "FILTRES & RÉCEPTION" panel and the levels button, clicked like an operator would.
#include "draw_probe.hpp"
#include "gui_fixture.hpp"

#include "gui/panels/receive_controls.hpp"

namespace {

constexpr const char* kTestWindow = "receive test";
const ImU32 kFilterColour = IM_COL32(124, 77, 255, 255);
const ImU32 kPreampColour = IM_COL32(255, 87, 34, 255);
const ImU32 kAgcColour = IM_COL32(76, 175, 80, 255);
const ImU32 kAttenuatorColour = IM_COL32(233, 30, 99, 255);
const ImU32 kTunerColour = IM_COL32(255, 193, 7, 255);
const ImU32 kLevelsColour = IM_COL32(13, 71, 161, 255);

// A radio in LSB with filter 2 and data mode on the active VFO only, so that a change of the
// wrong VFO's fields shows.
RadioState initial_state(bool vfo_b) {
    RadioState s;
    s.active_vfo = vfo_b ? 1 : 0;
    s.set_current_mode(Mode::lsb, 2, true);
    // Filter, preamp, AGC and tuner start on values that no click case sets them to, so a click
    // that did nothing would fail the comparison with the expected state.
    s.preamp = 2;
    s.agc = 2;
    s.tuner = true;
    return s;
}

struct ClickCase {
    const char* button;
    bool vfo_b;
    // Applied to a fresh initial_state() to build the expected state. Everything it leaves alone
    // must therefore be unchanged in the program too.
    void (*change)(RadioState&);
    // What the link must receive, in this order, while connected. Offline the same click must send
    // nothing.
    std::vector<LinkCommand> commands;
};

// A filter change has no command of its own: it goes out as the current mode with the new filter
// number, then the data mode again. On the second VFO, FIL3 must set filter and filter_b and leave
// filter_a at its starting value.
const ClickCase kClickCases[] = {
    {"FIL3", true, [](RadioState& s) { s.filter = s.filter_b = 3; },
     {SetMode{Mode::lsb, 3}, SetDataMode{true}}},
    {"FIL1", false, [](RadioState& s) { s.filter = s.filter_a = 1; },
     {SetMode{Mode::lsb, 1}, SetDataMode{true}}},
    {"OFF", false, [](RadioState& s) { s.preamp = 0; }, {SetPreamp{0}}},
    {"AMP1", true, [](RadioState& s) { s.preamp = 1; }, {SetPreamp{1}}},
    {"FAST", false, [](RadioState& s) { s.agc = 1; }, {SetAgc{1}}},
    {"SLOW", true, [](RadioState& s) { s.agc = 3; }, {SetAgc{3}}},
    {"ATT 20dB", false, [](RadioState& s) { s.attenuator = true; }, {SetAttenuator{true}}},
    {"TUNER INT.", false, [](RadioState& s) { s.tuner = false; }, {SetTuner{false}}},
};

class ReceptionColumnTest : public GuiTest {
protected:
    ReceptionColumnTest() {
        link.attach(*app);
    }

    std::vector<LinkCommand> sent() { return link.sent(); }

    // The panel alone, in a window whose content is `content_width` wide (padding 8).
    std::function<void()> panel(float content_width) {
        // The width is captured by value, so the returned function may be run after panel() has
        // ended. It also holds this, so it must not outlive the test.
        return [this, content_width] {
            ImGui::SetNextWindowPos(ImVec2(300, 100));
            ImGui::SetNextWindowSize(ImVec2(content_width + 16.0f, 300));
            ImGui::Begin(kTestWindow, nullptr, ImGuiWindowFlags_NoDecoration);
            draw_receive_controls(*app);
            ImGui::End();
        };
    }

    // The rectangle of the one button lit in `colour`, if any.
    std::optional<ImRect> lit(ImU32 colour) const {
        // Reads what the last frame drew, so the panel must have been drawn at least once before
        // lit() is called.
        const auto bounds = colour_bounds(*ui->find_window(kTestWindow)->DrawList, colour);
        if (!bounds) return std::nullopt;
        return shape_of(*bounds);
    }

    FakeLink link;
};

}  // namespace

TEST_F(ReceptionColumnTest, ButtonsChangeTheRadioAtOnceAndTellItOnlyWhileConnected) {
    for (bool connected : {true, false}) {
        for (const ClickCase& c : kClickCases) {
            SCOPED_TRACE(std::string(c.button) + (connected ? " online" : " offline"));
            // The whole state is replaced on each turn, so no case depends on what the click
            // before it changed.
            app->state = initial_state(c.vfo_b);
            app->link.connected = connected;
            // Pushed into the past so that the later check against the time taken just before the
            // click can only hold if the click itself renewed the stamp.
            app->last_local_change = Clock::now() - std::chrono::seconds(5);
            const auto before = Clock::now();

            ASSERT_TRUE(ui->click(kCentral, c.button));
            RadioState expected = initial_state(c.vfo_b);
            c.change(expected);
            EXPECT_TRUE(app->state == expected);
            EXPECT_GE(app->last_local_change, before);
            // The comparison fits one click only because sent() hands over just what was sent
            // since its previous call.
            EXPECT_EQ(sent(), connected ? c.commands : std::vector<LinkCommand>{});
        }
    }
}

TEST_F(ReceptionColumnTest, TheButtonOfTheValueInForceIsLitAndTheRowsAreLaidOutOnTheirGrid) {
    struct Row {
        const char* labels[3];
        std::uint8_t values[3];
        // A pointer to member lets the one loop below write the filter, the preamp or the AGC
        // through the same statement.
        std::uint8_t RadioState::*field;
        ImU32 colour;
    };
    const Row rows[] = {
        {{"FIL1", "FIL2", "FIL3"}, {1, 2, 3}, &RadioState::filter, kFilterColour},
        {{"OFF", "AMP1", "AMP2"}, {0, 1, 2}, &RadioState::preamp, kPreampColour},
        {{"FAST", "MID", "SLOW"}, {1, 2, 3}, &RadioState::agc, kAgcColour},
    };
    constexpr float kWidth = 344.0f;
    // At 344 points this is (344 - 66) / 3 - 2 = 90.67. The buttons then start 60, 156.67 and
    // 253.33 points from the left edge, and the third ends at 344, the full content width.
    const float b = choice_button_width(kWidth);
    ui->frames(2, panel(kWidth));
    const float left = ui->find_window(kTestWindow)->ContentRegionRect.Min.x;

    std::optional<float> row_above;
    for (const Row& row : rows) {
        std::optional<float> top;
        for (int k = 0; k < 3; ++k) {
            SCOPED_TRACE(row.labels[k]);
            // The value is written straight into the state, without a click, so only the choice of
            // the lit button is tested here.
            app->state.*row.field = row.values[k];
            const auto at = ui->locate(kTestWindow, row.labels[k], panel(kWidth));
            ASSERT_TRUE(at);
            const auto button = lit(row.colour);
            ASSERT_TRUE(button);
            // The label's position must fall inside the lit rectangle. This ties the colour to the
            // right button, not just to some button of the row.
            EXPECT_TRUE(button->Contains(*at));
            // After the 54-point label, b wide, 22 high, one item spacing apart; sunk one point.
            EXPECT_NEAR(button->Min.x, left + 54.0f + 6.0f + k * (b + 6.0f), 0.01f);
            EXPECT_NEAR(button->GetWidth(), b, 0.01f);
            EXPECT_NEAR(button->GetHeight(), 22.0f, 0.01f);
            // The second and third buttons must start at exactly the same height as the one before
            // them.
            if (top) {
                EXPECT_EQ(button->Min.y, *top);
            }
            top = button->Min.y;
        }
        if (row_above) {
            EXPECT_NEAR(*top - *row_above, 22.0f + 6.0f, 0.01f);
        }
        // After the last turn this holds the top of the AGC row, from which the attenuator's
        // distance is measured below: 22 + 8 + 6 + 8 = 44 points.
        row_above = top;
    }

    // Both toggles are switched on together so that their rectangles come from the same frame and
    // can be compared.
    app->state.attenuator = app->state.tuner = true;
    ui->frame(panel(kWidth));
    const auto attenuator = lit(kAttenuatorColour), tuner = lit(kTunerColour);
    ASSERT_TRUE(attenuator && tuner);
    // 8 points, the 6-point rule, 8 points.
    EXPECT_NEAR(attenuator->Min.y - *row_above, 22.0f + 8.0f + 6.0f + 8.0f, 0.01f);
    EXPECT_NEAR(attenuator->Min.x, left, 0.01f);
    EXPECT_NEAR(attenuator->GetWidth(), toggle_button_width(kWidth), 0.01f);
    EXPECT_NEAR(tuner->Min.x, attenuator->Max.x + 6.0f, 0.01f);
    EXPECT_EQ(tuner->Min.y, attenuator->Min.y);
}

TEST_F(ReceptionColumnTest, ReadingsOutsideTheListedValuesLightNothing) {
    app->last_local_change = Clock::now() - std::chrono::seconds(5);
    // Each reading lies just outside its row: preamp 3 above 0 to 2, AGC 0 below 1 to 3, and
    // filter 4 above 1 to 3.
    link.deliver(PreampRead{3});
    link.deliver(AgcRead{0});
    link.deliver(ModeRead{false, Mode::usb, 4});
    ui->frames(2, panel(344.0f));
    // Shows that the odd preamp reading did reach the state, so its row is dark because of the
    // value and not because the reading was dropped.
    EXPECT_EQ(app->state.preamp, 3);
    for (ImU32 colour : {kPreampColour, kAgcColour, kFilterColour}) EXPECT_FALSE(lit(colour));
}

TEST_F(ReceptionColumnTest, ButtonsNeverGetNarrowerThanTenPoints) {
    EXPECT_NEAR(choice_button_width(352.0f), (352.0f - 66.0f) / 3.0f - 2.0f, 0.001f);
    EXPECT_NEAR(toggle_button_width(352.0f), 171.0f, 0.001f);
    // A toggle shows its colour only while it is on, so the attenuator has to be on for its width
    // to be measured.
    app->state.attenuator = true;
    // At 24 points the choice formula would give (24 - 66) / 3 - 2 = -16, so the ten-point minimum
    // has to take over.
    ui->frames(2, panel(24.0f));
    for (ImU32 colour : {kFilterColour, kAgcColour, kAttenuatorColour}) {
        const auto button = lit(colour);
        ASSERT_TRUE(button);
        EXPECT_NEAR(button->GetWidth(), 10.0f, 0.01f);
    }
}

TEST_F(ReceptionColumnTest, LevelsButtonIsLitWhileTheGainsWindowIsOpen) {
    // Within the reception column: the third column has buttons of the same colour.
    const auto lit_near = [&](ImVec2 centre) {
        // Half of one of three equal columns, once 52 points are taken off the content width. The
        // search box reaches this far to either side of the button's centre.
        const float half_column = (ui->find_window(kCentral)->ContentRegionRect.GetWidth() - 52.0f) / 6.0f;
        const ImRect around(centre.x - half_column, centre.y - 14.0f, centre.x + half_column, centre.y + 14.0f);
        return colour_bounds(*ui->find_window(kCentral)->DrawList, kLevelsColour, around).has_value();
    };
    const auto at = ui->locate(kCentral, "REGLAGES GAINS & PUISSANCE");
    ASSERT_TRUE(at);
    EXPECT_FALSE(lit_near(*at));
    ui->click_at(*at);
    // The extra frame draws the button with the flag the click has changed; the colour is looked
    // up in that newer draw list.
    ui->frame();
    EXPECT_TRUE(ui->view.show_gains_window);
    EXPECT_TRUE(lit_near(*at));
    // The same button closes the window again, so the flag and the colour must both go back.
    ui->click_at(*at);
    ui->frame();
    EXPECT_FALSE(ui->view.show_gains_window);
    EXPECT_FALSE(lit_near(*at));
}
