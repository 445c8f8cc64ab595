// The VFO column driven like an operator: digits, knob, wheel, arrows, space bar and buttons.
#include "gui_fixture.hpp"

#include <imgui_internal.h>

#include "gui/panels/floating_windows.hpp"
#include "gui/widgets/frequency_readout.hpp"
#include "gui/widgets/tuning_knob.hpp"

namespace {

// The bright and the dim phase of the blinking step digit. central_has_colour compares packed
// vertex colours for equality, so both constants must equal exactly what the readout draws, alpha
// included.
const ImU32 kStepYellow = IM_COL32(255, 235, 59, 255);
const ImU32 kStepDim = IM_COL32(30, 45, 35, 255);
// A point of the third column, well away from the VFO card.
const ImVec2 kElsewhere(1000.0f, 500.0f);

}  // namespace

// The fixture puts a FakeLink behind the application. A test drives the window through `ui`, then
// checks two things: the state in `app`, which changes at once, and the commands recorded by the
// link, read with sent().
class VfoColumnTest : public GuiTest {
protected:
    VfoColumnTest() {
        link.attach(*app);
        // Each test starts as if the operator's last change were five seconds old, so nothing in
        // it counts as just touched.
        app->last_local_change -= std::chrono::seconds(5);
    }

    // Reading the list also empties it: a second call returns only what was sent since the first.
    // Tests rely on this to check one stage at a time, or to throw away the commands of their own
    // preparation.
    std::vector<LinkCommand> sent() { return link.sent(); }

    // Finds the knob in the central window. EXPECT is used because ASSERT cannot be used in a
    // function that returns a value; if the knob is not found the test is marked failed and goes
    // on with the point (0, 0).
    ImVec2 knob() {
        const auto at = ui->locate(kCentral, kTuningKnobId);
        EXPECT_TRUE(at);
        return at.value_or(ImVec2());
    }

    // Looks through the vertices of the last drawn frame, so a frame must have run since the
    // change under test, and the central window must already exist. It sees only that window's own
    // draw list.
    bool central_has_colour(ImU32 colour) const {
        for (const ImDrawVert& v : ui->find_window(kCentral)->DrawList->VtxBuffer)
            if (v.col == colour) return true;
        return false;
    }

    FakeLink link;
};

// Digits count from the left of an eight-digit readout, so digit 0 is worth 10 MHz and digit 4 is
// worth 1 kHz. Choosing a step is a matter for the window alone: no command goes out and the stamp
// of the last local change stays put.
TEST_F(VfoColumnTest, ClickingADigitChoosesItsStepAndNothingElse) {
    const auto stamp = app->last_local_change;
    ASSERT_TRUE(ui->click(kCentral, readout_digit_id(0)));
    EXPECT_EQ(app->vfo_step, 10'000'000u);
    ASSERT_TRUE(ui->click(kCentral, readout_digit_id(4)));
    EXPECT_EQ(app->vfo_step, 1'000u);
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(app->last_local_change, stamp);
}

TEST_F(VfoColumnTest, StepDigitBlinksWhileThePointerRestsOnTheColumn) {
    ui->move_to(knob());
    bool dim = false, yellow = false;
    for (int i = 0; i < 30; ++i) {  // half a second of frames: two dim and two bright quarters
        ui->frame();
        // Either colour shows in only some of the frames, so the findings are gathered over the
        // whole run and judged after it.
        dim |= central_has_colour(kStepDim);
        yellow |= central_has_colour(kStepYellow);
    }
    EXPECT_TRUE(dim && yellow);

    ui->move_to(kElsewhere);
    for (int i = 0; i < 30; ++i) {
        ui->frame();
        // Checked in all thirty frames, since a single look could fall in a bright quarter and
        // miss a digit that still blinks.
        EXPECT_FALSE(central_has_colour(kStepDim));
    }
}

TEST_F(VfoColumnTest, KnobTunesEveryFivePointsAndCarriesTheRest) {
    app->vfo_step = 100;
    const ImVec2 at = knob();
    // 12 points at 5 a step make two steps of 100 Hz, from 14,074,000 to 14,074,200, with 2 points
    // left over.
    ui->drag(at, ImVec2(at.x + 12.0f, at.y));
    EXPECT_EQ(app->state.frequency, 14'074'200u);
    // The rest outlives the release of the button: the next drag of only 3 points completes a
    // step, because 2 + 3 = 5.
    EXPECT_FLOAT_EQ(ui->view.knob.drag.carried(), 2.0f);
    ui->drag(at, ImVec2(at.x, at.y - 3.0f));  // upwards turns clockwise too
    EXPECT_EQ(app->state.frequency, 14'074'300u);
    // The two steps of the first drag appear as two commands, not as one jump to the final
    // frequency.
    EXPECT_EQ(sent(), (std::vector<LinkCommand>{SetFrequency{14'074'100}, SetFrequency{14'074'200},
                                                SetFrequency{14'074'300}}));

    const float angle = ui->view.knob.angle;
    // The 20 points to the right count forwards and the 20 downwards count backwards, so their sum
    // is 0. The angle is compared as well, since a drawn turn without tuning would mislead the
    // operator.
    ui->drag(at, ImVec2(at.x + 20.0f, at.y + 20.0f));  // right and down alike: no turn at all
    EXPECT_EQ(app->state.frequency, 14'074'300u);
    EXPECT_FLOAT_EQ(ui->view.knob.angle, angle);
}

TEST_F(VfoColumnTest, WheelAndArrowsTuneOnlyOverTheColumn) {
    ui->move_to(kElsewhere);
    ui->wheel(1.0f);
    ui->tap_key(ImGuiKey_UpArrow);
    ui->tap_key(ImGuiKey_LeftArrow);
    EXPECT_EQ(app->state.frequency, 14'074'000u);
    // 10 Hz is the step the application starts with; LeftArrow away from the column must not have
    // moved it.
    EXPECT_EQ(app->vfo_step, 10u);

    ui->move_to(knob());
    EXPECT_TRUE(ui->view.vfo_hovered);
    ui->wheel(1.0f);
    // The arrow moves the step one digit to the left, from 10 to 100 Hz. The wheel had already
    // tuned to 14,074,010 with the old step, so DownArrow then gives 14,073,910.
    ui->tap_key(ImGuiKey_LeftArrow);  // 100 Hz
    ui->tap_key(ImGuiKey_DownArrow);
    EXPECT_EQ(app->vfo_step, 100u);
    EXPECT_EQ(sent(), (std::vector<LinkCommand>{SetFrequency{14'074'010}, SetFrequency{14'073'910}}));
}

// A wheel step goes to a multiple of the step instead of adding it: from 14,074,350 one notch up
// at 1 kHz gives 14,075,000, not 14,075,350. From there two notches down give 14,073,000, sent as
// one command.
TEST_F(VfoColumnTest, TheWheelLandsOnTheStepAndHalfNotchesAddUp) {
    app->vfo_step = 1'000;
    app->set_frequency(14'074'350);
    // Drops whatever set_frequency sent, so that the list checked at the end holds the wheel's
    // commands alone.
    sent();
    ui->move_to(knob());
    ui->wheel(0.5f);  // a touchpad's small turn: nothing yet
    EXPECT_EQ(app->state.frequency, 14'074'350u);
    ui->wheel(0.5f);
    EXPECT_EQ(app->state.frequency, 14'075'000u);
    ui->wheel(-2.0f);
    EXPECT_EQ(app->state.frequency, 14'073'000u);
    EXPECT_EQ(sent(), (std::vector<LinkCommand>{SetFrequency{14'075'000}, SetFrequency{14'073'000}}));
}

TEST_F(VfoColumnTest, HoveringAsksForTheBlinkRepaint) {
    ui->move_to(knob());
    // The blink needs frames even when no input arrives, so the hovered column asks for one within
    // 150 ms. Away from it the request must go, or an idle window would keep drawing.
    EXPECT_EQ(ui->frame().repaint_after, std::chrono::milliseconds(150));
    ui->move_to(kElsewhere);
    EXPECT_EQ(ui->frame().repaint_after, std::chrono::seconds(60));  // only the schedule's next minute
}

TEST_F(VfoColumnTest, SpaceBarHeldKeysTheRadioUntilReleased) {
    // Unlike the wheel and the arrows, the space bar works with the pointer anywhere in the
    // window, not just over the column.
    ui->move_to(kElsewhere);
    ui->key_down(ImGuiKey_Space);
    ui->frames(30);  // the keyboard repeats meanwhile
    EXPECT_TRUE(app->state.transmitting);
    ui->key_up(ImGuiKey_Space);
    EXPECT_FALSE(app->state.transmitting);
    // Exactly one command each way: a repeat of the held key must not key the radio again.
    EXPECT_EQ(sent(), (std::vector<LinkCommand>{SetPtt{true}, SetPtt{false}}));
}

TEST_F(VfoColumnTest, SpaceBarLatchTogglesOncePerPressHoweverLongItIsHeld) {
    // With the lock on, a press toggles the transmission and the release does nothing.
    app->tx_lock = true;
    ui->move_to(kElsewhere);
    ui->tap_key(ImGuiKey_Space);
    EXPECT_TRUE(app->state.transmitting);
    ui->tap_key(ImGuiKey_Space);
    EXPECT_FALSE(app->state.transmitting);
    EXPECT_EQ(sent(), (std::vector<LinkCommand>{SetPtt{true}, SetPtt{false}}));

    ui->key_down(ImGuiKey_Space);
    ui->frames(60);  // a second, well past the toolkit's repeat delay
    ui->key_up(ImGuiKey_Space);
    EXPECT_TRUE(app->state.transmitting);
    // Were the repeats taken as presses, the transmission would toggle several times here and the
    // list would hold more than this one command.
    EXPECT_EQ(sent(), (std::vector<LinkCommand>{SetPtt{true}}));
}

// The release ends the transmission wherever the pointer went and whatever took the keyboard,
// and a window that loses the keyboard will never hear the release: that ends it too.
TEST_F(VfoColumnTest, SpaceBarHoldEndsOnAReleaseAnywhereAndOnTheKeyboardLost) {
    // One way for a held space bar to stop counting. `end` runs with the key down and the radio
    // transmitting, and must leave the transmission ended.
    struct Case {
        const char* name;
        std::function<void()> end;
    };
    const std::vector<Case> cases = {
        {"released with the pointer outside", [&] {
             ui->move_to(ImVec2(-50.0f, 300.0f));
             ui->key_up(ImGuiKey_Space);
         }},
        {"released while a text field types", [&] {
             ui->view.show_memory_window = true;
             // The click gives the keyboard to the text field while the key is still down. ASSERT
             // here leaves only the lambda, not the test.
             ASSERT_TRUE(ui->click(kMemoryWindowTitle, "##edit_name"));
             ui->key_up(ImGuiKey_Space);
             // The window is closed again so that the next case starts from the same screen.
             ui->view.show_memory_window = false;
         }},
        {"keyboard lost to another window, the key still down there", [&] {
             // Dear ImGui queues the event, so it takes effect only in the frame run next.
             ImGui::GetIO().AddFocusEvent(false);
             ui->frame();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui->move_to(kElsewhere);
        ui->key_down(ImGuiKey_Space);
        c.end();
        EXPECT_FALSE(app->state.transmitting);
        EXPECT_EQ(sent(), (std::vector<LinkCommand>{SetPtt{true}, SetPtt{false}}));
        // The keyboard comes back before the key goes up, so the late release is really heard; it
        // must not send a second SetPtt{false}. In the first two cases the key is already up.
        ImGui::GetIO().AddFocusEvent(true);
        ui->key_up(ImGuiKey_Space);
        EXPECT_TRUE(sent().empty()) << "the key let go later";
    }
}

// Starting a transmission is stricter than ending one: the press needs the pointer inside the
// window and no text field taking input, while a release counts anywhere.
TEST_F(VfoColumnTest, SpaceBarNeverKeysWhileTypingOrWithThePointerOutside) {
    ui->move_to(ImVec2(-50.0f, 300.0f));  // beside the window
    ui->tap_key(ImGuiKey_Space);
    EXPECT_FALSE(app->state.transmitting);
    EXPECT_TRUE(sent().empty()) << "outside";

    ui->view.show_comm_window = true;
    // Lets the newly opened window be laid out before its field is clicked.
    ui->frames(2);
    app->link.connected = false;  // the port field only takes input while offline
    ASSERT_TRUE(ui->click(kCommWindowTitle, "##port_manual"));
    ui->tap_key(ImGuiKey_Space);
    EXPECT_FALSE(app->state.transmitting);
}

TEST_F(VfoColumnTest, VfoBoxesAndVfoRow) {
    RadioState& s = app->state;
    // `frequency` and `mode` mirror the active VFO, so they are set together with A's own values;
    // otherwise the state would contradict itself from the start.
    s.frequency_a = s.frequency = 7'100'000;
    s.mode_a = s.mode = Mode::lsb;
    s.frequency_b = 14'200'000;
    s.mode_b = Mode::usb;

    ASSERT_TRUE(ui->click(kCentral, "A / B"));
    EXPECT_EQ(s.active_vfo, 1);
    EXPECT_EQ(s.frequency, 14'200'000u);
    EXPECT_EQ(s.mode, Mode::usb);
    ASSERT_TRUE(ui->click(kCentral, "A / B"));
    EXPECT_EQ(s.active_vfo, 0);

    ASSERT_TRUE(ui->click(kCentral, "Activer##vfo_B"));
    EXPECT_EQ(s.frequency, 14'200'000u);
    EXPECT_FALSE(ui->locate(kCentral, "Activer##vfo_B"));  // the active box shows "actif" instead
    // The copy goes from the active VFO to the other one. B is active here, so A receives
    // 14,200,000 and USB, and B stays active.
    ASSERT_TRUE(ui->click(kCentral, "A = B"));
    EXPECT_EQ(s.frequency_a, 14'200'000u);
    EXPECT_EQ(s.mode_a, Mode::usb);
    EXPECT_EQ(s.active_vfo, 1);

    ASSERT_TRUE(ui->click(kCentral, "SPLIT"));
    EXPECT_TRUE(s.split_active);
    EXPECT_EQ(sent(), (std::vector<LinkCommand>{SwapVfo{}, SwapVfo{}, SelectVfo{true}, EqualizeVfo{}, SetSplit{true}}));
}

TEST_F(VfoColumnTest, ModeButtonsAndTheTransmitRow) {
    // The mode command carries the filter number along, so a known filter is set first for the
    // expected SetMode{Mode::cw, 2}.
    app->state.filter = app->state.filter_a = 2;
    ASSERT_TRUE(ui->click(kCentral, "CW"));
    ASSERT_TRUE(ui->click(kCentral, "DATA (D)"));
    EXPECT_EQ(app->state.mode, Mode::cw);
    EXPECT_TRUE(app->state.is_data_mode_a);

    // In Dear ImGui the text after ### alone makes the identity, so the button stays the same
    // widget while its visible words change.
    ASSERT_TRUE(ui->click(kCentral, "RX ACTIF###ptt"));
    EXPECT_TRUE(app->state.transmitting);
    ASSERT_TRUE(ui->click(kCentral, "LOCK\nOFF###lock"));
    EXPECT_TRUE(app->tx_lock);
    // A mode button also switches data mode off, hence SetDataMode{false} before the DATA button's
    // own true. The lock changes only the application and adds no command.
    EXPECT_EQ(sent(), (std::vector<LinkCommand>{SetMode{Mode::cw, 2}, SetDataMode{false}, SetDataMode{true},
                                                SetPtt{true}}));
}

// The button counts down the transmit limit's last half minute: the window wakes as each second
// goes, and not before the countdown.
TEST_F(VfoColumnTest, TransmitCountdownWakesTheWindowEachSecond) {
    ui->move_to(kElsewhere);
    ASSERT_TRUE(ui->click(kCentral, "RX ACTIF###ptt"));
    // Off the column again, or the blink's 150 ms request would hide the one made by the
    // countdown.
    ui->move_to(kElsewhere);
    EXPECT_EQ(ui->frame().repaint_after, std::chrono::seconds(60));  // the countdown is minutes away
    // Moving the start back replaces the waiting: 300 s less 274.5 s leaves 25.5 s, so the shown
    // second changes in half a second. The lower bound of 400 ms leaves room for the time the test
    // itself takes.
    app->transmission.keyed_at -= std::chrono::milliseconds(274'500);  // 25.5 s left of 5 min
    const auto wait = ui->frame().repaint_after;
    ASSERT_TRUE(wait);
    EXPECT_GT(*wait, std::chrono::milliseconds(400));
    EXPECT_LE(*wait, std::chrono::milliseconds(500));
}
