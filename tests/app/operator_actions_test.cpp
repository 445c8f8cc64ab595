// What the front panel's buttons and the space bar do to the application and send to the radio.
#include "app_fixture.hpp"

#include <functional>

#include "app/operator_actions.hpp"

// Drives the operator's actions directly on a real application and compares what it queued for the
// radio and the state it left with what is expected. The fixture builds the application on
// counting services, attaches a link whose outgoing commands sent() collects, and moves the time
// of the last local change into the past. An action therefore has to renew that time itself for
// guard_stamped() to hold. Reading sent() empties it, so a comparison covers just the commands
// since the previous one.
class OperatorActionsTest : public AppTest {
protected:
    OperatorActionsTest() {
        app.emplace(counter.services());
        attach_link(*app);
        // The last local change is put five seconds back so that guard_stamped(), which accepts
        // less than one second, is false until an action stamps a new time. Without this,
        // construction alone could satisfy it.
        app->last_local_change -= std::chrono::seconds(5);
    }

    bool guard_stamped() const { return Clock::now() - app->last_local_change < std::chrono::seconds(1); }

    // Must stay declared before app: members are destroyed in reverse order, so the counter
    // outlives the application whose services update it.
    Counted counter;
    std::optional<RadioApp> app;
};

TEST_F(OperatorActionsTest, TuneToTheCurrentFrequencyStillSendsTheMode) {
    // Filter 2 differs from the starting filter 1, so the SetMode below shows that the current
    // filter is carried into the new mode.
    app->state.filter = app->state.filter_a = 2;
    const int lookups = counter.lookups;
    tune_to(*app, 14'074'000, Mode::cw);
    // The application is already on 14,074,000 Hz, so no SetFrequency goes out, but the mode and
    // data setting still do.
    EXPECT_EQ(sent(), (std::vector<LinkCommand>{SetMode{Mode::cw, 2}, SetDataMode{false}}));
    EXPECT_EQ(app->state.mode, Mode::cw);
    EXPECT_EQ(app->state.mode_a, Mode::cw);
    // The lookup is made once even though the frequency did not move.
    EXPECT_EQ(counter.lookups, lookups + 1);
    EXPECT_TRUE(guard_stamped());
}

TEST_F(OperatorActionsTest, TuneToChangesOnlyTheActiveVfo) {
    // Only the active index is changed; the shown frequency and mode keep A's values. Tuning must
    // then write the shown fields and B's, leaving A on 14,074,000 Hz USB.
    app->state.active_vfo = 1;
    tune_to(*app, 27'185'000, Mode::am);
    EXPECT_EQ(sent(), (std::vector<LinkCommand>{SetFrequency{27'185'000}, SetMode{Mode::am, 1},
                                                SetDataMode{false}}));
    EXPECT_EQ(app->state.frequency_b, 27'185'000u);
    EXPECT_EQ(app->state.mode_b, Mode::am);
    EXPECT_EQ(app->state.frequency_a, 14'074'000u);
    EXPECT_EQ(app->state.mode_a, Mode::usb);
}

// One button press each, from the same starting state: VFO A on 7.1 MHz CW, filter 1, data on;
// VFO B active on 3.65 MHz LSB, filter 2, data on.
TEST_F(OperatorActionsTest, ButtonsChangeTheirFieldAndSendTheirCommands) {
    // One press with the exact commands it must queue, in order, and a test of the state it must
    // leave. The inactive VFO's fields are tested too where a press could wrongly reach them.
    struct Case {
        const char* button;
        std::function<void(RadioApp&)> press;
        std::vector<LinkCommand> commands;
        std::function<bool(const RadioState&)> expected;
    };
    const std::vector<Case> cases = {
        {"USB", [](RadioApp& a) { select_mode(a, Mode::usb); },
         {SetMode{Mode::usb, 2}, SetDataMode{true}},
         [](const RadioState& s) { return s.mode == Mode::usb && s.mode_b == Mode::usb && s.mode_a == Mode::cw; }},
        {"DATA (D)", [](RadioApp& a) { toggle_data_mode(a); }, {SetDataMode{false}},
         [](const RadioState& s) { return !s.is_data_mode && !s.is_data_mode_b && s.is_data_mode_a; }},
        {"FIL3", [](RadioApp& a) { select_filter(a, 3); }, {SetMode{Mode::lsb, 3}, SetDataMode{true}},
         [](const RadioState& s) { return s.filter == 3 && s.filter_b == 3 && s.filter_a == 1; }},
        {"AMP2", [](RadioApp& a) { select_preamp(a, 2); }, {SetPreamp{2}},
         [](const RadioState& s) { return s.preamp == 2; }},
        {"SLOW", [](RadioApp& a) { select_agc(a, 3); }, {SetAgc{3}}, [](const RadioState& s) { return s.agc == 3; }},
        {"ATT 20dB", [](RadioApp& a) { toggle_attenuator(a); }, {SetAttenuator{true}},
         [](const RadioState& s) { return s.attenuator; }},
        {"TUNER INT.", [](RadioApp& a) { toggle_tuner(a); }, {SetTuner{true}}, [](const RadioState& s) { return s.tuner; }},
        {"SPLIT", [](RadioApp& a) { toggle_split(a); }, {SetSplit{true}},
         [](const RadioState& s) { return s.split_active; }},
        {"Activer A", [](RadioApp& a) { select_vfo(a, false); }, {SelectVfo{false}},
         [](const RadioState& s) { return s.active_vfo == 0 && s.frequency == 7'100'000 && s.mode == Mode::cw && s.filter == 1; }},
        {"A / B", [](RadioApp& a) { swap_vfo(a); }, {SwapVfo{}},
         [](const RadioState& s) { return s.active_vfo == 0 && s.frequency == 7'100'000 && s.mode == Mode::cw; }},
        {"A = B", [](RadioApp& a) { equalize_vfo(a); }, {EqualizeVfo{}},
         [](const RadioState& s) {
             // B is active and is the source: A takes its frequency, mode, filter and data
             // setting, and B stays active.
             return s.active_vfo == 1 && s.frequency_a == 3'650'000 && s.mode_a == Mode::lsb && s.filter_a == 2 &&
                    s.is_data_mode_a && s.frequency_b == 3'650'000;
         }},
        {"RX ACTIF", [](RadioApp& a) { toggle_transmitting(a); }, {SetPtt{true}},
         [](const RadioState& s) { return s.transmitting; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // A reference into the application, so the assignment below resets the live state and the
        // later check reads what the press did to it.
        RadioState& s = app->state;
        s = RadioState{};
        s.frequency_a = 7'100'000;
        s.mode_a = Mode::cw;
        s.filter_a = 1;
        s.is_data_mode_a = true;
        s.active_vfo = 1;
        s.frequency_b = 3'650'000;
        // Comes after active_vfo is set to 1, so that LSB, filter 2 and data land on the shown
        // fields and on B, while A keeps CW and filter 1. The shown frequency is a separate copy
        // and is set by hand on the next line.
        s.set_current_mode(Mode::lsb, 2, true);
        s.frequency = s.frequency_b;
        // The previous press stamped the current time; going back five seconds again makes this
        // press prove its own stamp.
        app->last_local_change -= std::chrono::seconds(5);

        c.press(*app);
        EXPECT_EQ(sent(), c.commands);
        EXPECT_TRUE(c.expected(s));
        EXPECT_TRUE(guard_stamped());
        EXPECT_EQ(counter.lookups, 1);  // only the construction's: none of these moves the frequency
    }
}

TEST_F(OperatorActionsTest, SwapTwiceReturnsAndDataTwiceSendsOppositeValues) {
    // A swap changes which VFO is active rather than exchanging their contents: the active index
    // goes 0, 1, 0 and the shown frequency 14.074, 21.2, 14.074 MHz.
    app->state.frequency_b = 21'200'000;
    swap_vfo(*app);
    EXPECT_EQ(app->state.frequency, 21'200'000u);
    swap_vfo(*app);
    EXPECT_EQ(app->state.frequency, 14'074'000u);
    EXPECT_EQ(app->state.active_vfo, 0);
    toggle_data_mode(*app);
    toggle_data_mode(*app);
    // Nothing read sent() in between, so all four commands are here in order. Data starts off,
    // hence true and then false.
    EXPECT_EQ(sent(), (std::vector<LinkCommand>{SwapVfo{}, SwapVfo{}, SetDataMode{true}, SetDataMode{false}}));
    EXPECT_FALSE(app->state.is_data_mode);
}

TEST_F(OperatorActionsTest, LockSendsNothing) {
    toggle_tx_lock(*app);
    EXPECT_TRUE(app->tx_lock);
    // The lock is a local setting: it only decides whether apply_space_bar() holds or latches, so
    // the radio is not told of it.
    EXPECT_TRUE(sent().empty());
}

TEST_F(OperatorActionsTest, OfflineButtonsStillChangeTheLocalState) {
    // Only the connected flag is cleared. The actions must still update the state, but queue
    // nothing.
    app->link.connected = false;
    select_mode(*app, Mode::fm);
    toggle_transmitting(*app);
    EXPECT_EQ(app->state.mode, Mode::fm);
    EXPECT_TRUE(app->state.transmitting);
    EXPECT_TRUE(sent().empty());
}

TEST_F(OperatorActionsTest, SpaceBarHoldsOrLatches) {
    // One turn of the window loop: pressed is true only on the turn the key goes down, down for as
    // long as it stays there. A press is {true, true}, a held key {false, true} and a release
    // {false, false}.
    struct Frame {
        bool pressed, down;
        std::vector<LinkCommand> commands;
    };
    struct Case {
        const char* name;
        bool tx_lock;
        bool transmitting_before;
        std::vector<Frame> frames;
    };
    // The second and third cases both start transmitting and end with a release; only the one that
    // saw a press of the space bar may end the transmission. When latched, three presses send
    // true, false, true.
    const std::vector<Case> cases = {
        {"hold: press, held, release", false, false,
         {{true, true, {SetPtt{true}}}, {false, true, {}}, {false, true, {}}, {false, false, {SetPtt{false}}}}},
        {"hold: started from the button, a press does nothing, the release ends it", false, true,
         {{true, true, {}}, {false, false, {SetPtt{false}}}}},
        {"hold: a release with no press of ours (the button keyed) changes nothing", false, true,
         {{false, true, {}}, {false, false, {}}}},
        {"hold: a press refused (pointer outside, typing) is not held, its release does nothing", false, false,
         {{false, true, {}}, {false, false, {}}}},
        {"latch: each press toggles once however long it is held, releases do nothing", true, false,
         {{true, true, {SetPtt{true}}}, {false, true, {}}, {false, true, {}}, {false, false, {}},
          {true, true, {SetPtt{false}}}, {false, false, {}}, {true, true, {SetPtt{true}}}}},
    };
    // The application is not rebuilt between cases, so what the space bar holds could carry over.
    // The hold cases therefore end with the key up.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app->tx_lock = c.tx_lock;
        app->state.transmitting = c.transmitting_before;
        for (const Frame& f : c.frames) {
            // The return value must be true exactly when the turn sent something. In the second
            // case the press returns false, as the radio already transmits, and the release
            // returns true.
            EXPECT_EQ(apply_space_bar(*app, {f.pressed, f.down}), !f.commands.empty());
            EXPECT_EQ(sent(), f.commands);
        }
    }
}

TEST_F(OperatorActionsTest, RecallPutsTheMemoryOnTheAirUnclampedEvenWhenAlreadyThere) {
    app->state.active_vfo = 1;
    MemoryRecord memory;
    memory.frequency = 80'000'000;  // above what tuning reaches: a recall applies it as stored
    memory.mode = Mode::cw;
    memory.is_data = true;
    memory.filter = 3;
    memory.preamp = 2;
    const int lookups = counter.lookups;
    // The second pass starts from the state the first one left. Unlike tune_to(), a recall sends
    // the frequency again even when it is already the current one.
    for (int time = 0; time < 2; ++time) {
        recall_memory(*app, memory);
        EXPECT_EQ(sent(), (std::vector<LinkCommand>{SetFrequency{80'000'000}, SetMode{Mode::cw, 3},
                                                    SetDataMode{true}, SetPreamp{2}}));
    }
    const RadioState& s = app->state;
    EXPECT_EQ(s.frequency, 80'000'000u);
    EXPECT_EQ(s.frequency_b, 80'000'000u);
    EXPECT_EQ(s.frequency_a, 14'074'000u);
    EXPECT_TRUE(s.mode_b == Mode::cw && s.filter_b == 3 && s.is_data_mode_b && s.preamp == 2);
    // One lookup for each recall, including the one that did not move the frequency.
    EXPECT_EQ(counter.lookups, lookups + 2);
    EXPECT_TRUE(guard_stamped());
}
