// Folding the link worker's events into the application at the start of a frame.
#include "app_fixture.hpp"

#include "app/pump.hpp"
#include "app/utc_time.hpp"
#include "app/operator_actions.hpp"

namespace {

using namespace std::chrono_literals;

class EventDrainTest : public AppTest {
protected:
    EventDrainTest() {
        AppServices services = no_ports();
        services.stations_near = [this](std::uint64_t hz) {
            looked_up.push_back(hz);
            return std::vector<EibiStation>{};
        };
        app.emplace(services);
        attach_link(*app);
        looked_up.clear();
    }

    void local_change_ago(std::chrono::milliseconds age) { app->last_local_change = Clock::now() - age; }

    std::optional<RadioApp> app;
    std::vector<std::uint64_t> looked_up;
};

struct GuardCase {
    const char* name;
    LinkEvent event;
    bool guarded;
    std::function<bool(const RadioApp&)> applied;
};

}  // namespace

TEST_F(EventDrainTest, EchoGuardHoldsOffSettingReadingsOnly) {
    const GuardCase cases[] = {
        {"frequency", FrequencyRead{7'074'000}, true, [](const RadioApp& a) { return a.state.frequency == 7'074'000; }},
        {"mode", ModeRead{true, Mode::cw, 2}, true,
         [](const RadioApp& a) { return a.state.mode == Mode::cw && a.state.filter == 2 && a.state.is_data_mode; }},
        {"split", SplitRead{true}, true, [](const RadioApp& a) { return a.state.split_active; }},
        {"af", AfGainRead{12}, true, [](const RadioApp& a) { return a.state.af_gain == 12; }},
        {"rf", RfGainRead{13}, true, [](const RadioApp& a) { return a.state.rf_gain == 13; }},
        {"squelch", SquelchRead{14}, true, [](const RadioApp& a) { return a.state.squelch == 14; }},
        {"power", RfPowerRead{15}, true, [](const RadioApp& a) { return a.state.rf_power == 15; }},
        {"mic", MicGainRead{16}, true, [](const RadioApp& a) { return a.state.mic_gain == 16; }},
        {"comp", CompLevelRead{17}, true, [](const RadioApp& a) { return a.state.comp_level == 17; }},
        {"monitor", MonitorLevelRead{18}, true, [](const RadioApp& a) { return a.state.monitor_level == 18; }},
        {"preamp", PreampRead{2}, true, [](const RadioApp& a) { return a.state.preamp == 2; }},
        {"att", AttenuatorRead{true}, true, [](const RadioApp& a) { return a.state.attenuator; }},
        {"agc", AgcRead{3}, true, [](const RadioApp& a) { return a.state.agc == 3; }},
        {"tuner", TunerRead{true}, true, [](const RadioApp& a) { return a.state.tuner; }},
        {"usb rx", UsbRxLevelRead{19}, true, [](const RadioApp& a) { return a.state.usb_rx_level == 19; }},
        {"usb tx", UsbTxLevelRead{20}, true, [](const RadioApp& a) { return a.state.usb_tx_level == 20; }},
        // VFO A in use: a reading of the other VFO is VFO B's, and never touches A's copy.
        {"other frequency", OtherFrequencyRead{7'123'000}, true,
         [](const RadioApp& a) { return a.state.frequency_b == 7'123'000 && a.state.frequency_a == 14'074'000; }},
        {"other mode", OtherModeRead{true, Mode::lsb, 3}, true,
         [](const RadioApp& a) {
             return a.state.mode_b == Mode::lsb && a.state.filter_b == 3 && a.state.is_data_mode_b &&
                    a.state.mode_a == Mode::usb && a.state.mode == Mode::usb;
         }},
        {"s-meter", MeterRead{2, 99}, false, [](const RadioApp& a) { return a.state.s_meter == 99; }},
        {"po", MeterRead{17, 1}, false, [](const RadioApp& a) { return a.state.po_meter == 1; }},
        {"swr", MeterRead{18, 2}, false, [](const RadioApp& a) { return a.state.swr_meter == 2; }},
        {"alc", MeterRead{19, 3}, false, [](const RadioApp& a) { return a.state.alc_meter == 3; }},
        {"comp meter", MeterRead{20, 4}, false, [](const RadioApp& a) { return a.state.comp_meter == 4; }},
        {"tx", TxRead{true}, false, [](const RadioApp& a) { return a.state.transmitting; }},
    };
    for (const GuardCase& c : cases) {
        SCOPED_TRACE(c.name);
        for (auto age : {10ms, 300ms, 600ms}) {
            SCOPED_TRACE(age.count());
            app.emplace(no_ports());
            attach_link(*app);
            local_change_ago(age);
            deliver(c.event);
            EXPECT_TRUE(pump(*app, Clock::now()).taken);
            EXPECT_EQ(c.applied(*app), !c.guarded || age >= 500ms);
        }
    }
}

// Whether the radio reaches the other VFO without selecting it is told by its answers alone, held
// off or not; a refusal takes it back.
TEST_F(EventDrainTest, TheRadiosAnswersTellWhetherTheOtherVfoIsReachedDirectly) {
    local_change_ago(10ms);
    deliver(OtherFrequencyRead{7'123'000});
    pump(*app, Clock::now());
    EXPECT_TRUE(app->link.other_vfo_direct);
    EXPECT_NE(app->state.frequency_b, 7'123'000u);  // held off all the same
    deliver(OtherVfoRefused{});
    pump(*app, Clock::now());
    EXPECT_FALSE(app->link.other_vfo_direct);
}

// The radio's readings of the VFO not in use land in that VFO's copy, whichever VFO is in use;
// the one in use, and the values shown for it, stay.
TEST_F(EventDrainTest, OtherVfoReadingsLandInTheCopyNotInUse) {
    for (const std::uint8_t in_use : {0, 1}) {
        SCOPED_TRACE(in_use ? "VFO B in use" : "VFO A in use");
        RadioState expected;
        expected.active_vfo = in_use;
        expected.frequency_b = 3'650'000;
        expected.load_active_vfo();
        app->state = expected;
        const StoredVfo other = expected.other_vfo();
        other.frequency = 7'123'000;
        other.mode = Mode::cw;
        other.filter = 3;
        other.is_data_mode = true;
        local_change_ago(600ms);
        deliver(OtherFrequencyRead{7'123'000});
        deliver(OtherModeRead{true, Mode::cw, 3});
        pump(*app, Clock::now());
        EXPECT_EQ(app->state, expected);
    }
}

TEST_F(EventDrainTest, UnknownMeterIsIgnored) {
    const RadioState before = app->state;
    deliver(MeterRead{3, 200});
    EXPECT_TRUE(pump(*app, Clock::now()).taken);
    EXPECT_EQ(app->state, before);
}

TEST_F(EventDrainTest, FrequencyReadingUpdatesTheActiveVfoAndRefreshesOncePerFrame) {
    app->state.active_vfo = 1;
    local_change_ago(600ms);
    deliver(FrequencyRead{7'000'000});
    deliver(FrequencyRead{7'050'000});
    deliver(FrequencyRead{7'100'000});
    EXPECT_TRUE(pump(*app, Clock::now()).taken);
    EXPECT_EQ(app->state.frequency, 7'100'000u);
    EXPECT_EQ(app->state.frequency_b, 7'100'000u);
    EXPECT_EQ(app->state.frequency_a, 14'074'000u);
    EXPECT_EQ(looked_up, (std::vector<std::uint64_t>{7'100'000}));
}

TEST_F(EventDrainTest, DroppedFrequencyReadingRefreshesNothing) {
    local_change_ago(300ms);
    deliver(FrequencyRead{7'000'000});
    EXPECT_TRUE(pump(*app, Clock::now()).taken);
    EXPECT_TRUE(looked_up.empty());
    EXPECT_FALSE(pump(*app, Clock::now()).taken);  // nothing left: no repaint asked
}

TEST_F(EventDrainTest, VfoReadingLoadsThatVfosValuesWithoutLookup) {
    app->state.frequency_b = 3'650'000;
    app->state.mode_b = Mode::lsb;
    app->state.filter_b = 2;
    local_change_ago(600ms);
    deliver(VfoRead{true});
    pump(*app, Clock::now());
    EXPECT_EQ(app->state.active_vfo, 1);
    EXPECT_EQ(app->state.frequency, 3'650'000u);
    EXPECT_EQ(app->state.mode, Mode::lsb);
    EXPECT_EQ(app->state.filter, 2);
    EXPECT_TRUE(looked_up.empty());
}

TEST_F(EventDrainTest, ModeReadingWritesTheActiveVfosCopy) {
    app->state.active_vfo = 1;
    local_change_ago(600ms);
    deliver(ModeRead{false, Mode::fm, 3});
    pump(*app, Clock::now());
    EXPECT_EQ(app->state.mode_b, Mode::fm);
    EXPECT_EQ(app->state.filter_b, 3);
    EXPECT_EQ(app->state.mode_a, Mode::usb);
}

TEST_F(EventDrainTest, LinkLostMidDrainStillAppliesLaterEventsThenDisconnects) {
    local_change_ago(600ms);
    const StopFlag flag = app->link.stop_flag;
    deliver(FrequencyRead{7'000'000});
    deliver(LinkLost{"first"});
    deliver(TxRead{true});
    deliver(LinkLost{"Liaison série perdue : Input/output error (os error 5)"});
    EXPECT_TRUE(pump(*app, Clock::now()).taken);
    EXPECT_EQ(app->state.frequency, 7'000'000u);
    // Offline the window shows receive: the link that kept the radio keyed is gone.
    EXPECT_FALSE(app->state.transmitting);
    EXPECT_FALSE(app->link.connected);
    EXPECT_FALSE(app->link.command_tx);
    EXPECT_FALSE(app->link.event_rx);
    EXPECT_TRUE(flag->raised());
    EXPECT_EQ(app->status_text, "Liaison série perdue : Input/output error (os error 5)");
    EXPECT_EQ(looked_up, (std::vector<std::uint64_t>{7'000'000}));
    // The disconnect routine put a transmitting radio back to receive before ending the link.
    EXPECT_EQ(sent(), (std::vector<LinkCommand>{SetPtt{false}, Disconnect{}}));
}

TEST_F(EventDrainTest, ProgressTextsArriveOnePerFrame) {
    auto [tx, rx] = make_channel<std::string>();
    app->status_rx = std::move(rx);
    tx.send("one");
    tx.send("two");
    pump(*app, Clock::now());
    EXPECT_EQ(app->status_text, "one");
    pump(*app, Clock::now());
    EXPECT_EQ(app->status_text, "two");
    { auto gone = std::move(tx); }
    pump(*app, Clock::now());
    EXPECT_EQ(app->status_text, "two");
    EXPECT_TRUE(app->status_rx);
}

TEST(UtcClockTest, HourAndMinuteFromSeconds) {
    EXPECT_EQ(utc_time_of(0).hour, 0u);
    EXPECT_EQ(utc_time_of(-100).minute, 0u);
    const UtcTime t = utc_time_of(86'400 * 3 + 14 * 3600 + 5 * 60 + 59);
    EXPECT_EQ(t.hour, 14u);
    EXPECT_EQ(t.minute, 5u);
}

// A transmit reading that contradicts the push-to-talk command just sent was taken before the
// radio obeyed it; the radio's own keying, and a reading after the guard, still show.
TEST_F(EventDrainTest, TransmitReadingIsHeldOffOnlyWhenItContradictsARecentPttCommand) {
    struct Case {
        const char* name;
        std::optional<bool> ptt_sent;  // nothing: the operator keyed the radio itself
        std::chrono::milliseconds sent_ago;
        bool reading;
        bool shown;
    };
    const Case cases[] = {
        {"stale receive after our transmit", true, 50ms, false, true},
        {"stale transmit after our receive", false, 50ms, true, false},
        {"receive once the guard is over", true, 600ms, false, false},
        {"reading that agrees", true, 50ms, true, true},
        {"radio keyed on its own front panel", std::nullopt, 0ms, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app->state.transmitting = c.ptt_sent.value_or(false);
        app->link.last_ptt_sent.reset();
        if (c.ptt_sent) app->link.last_ptt_sent = LinkSession::PttSent{*c.ptt_sent, Clock::now() - c.sent_ago};
        deliver(TxRead{c.reading});
        pump(*app, Clock::now());
        EXPECT_EQ(app->state.transmitting, c.shown);
    }
}

// A reading that says receive arrives while the space bar is held: taken before the radio obeyed
// (a quick tap; held off), or after the guard (a radio slow to key, shown). Either way the release
// must still put the radio back in receive, whatever the window shows by then.
TEST_F(EventDrainTest, SpaceBarReleaseEndsInReceiveDespiteAReceiveReading) {
    for (const auto reading_after : {50ms, 600ms}) {
        SCOPED_TRACE(reading_after.count());
        apply_space_bar(*app, {true, true});
        app->link.last_ptt_sent->at -= reading_after;
        deliver(TxRead{false});
        pump(*app, Clock::now());
        apply_space_bar(*app, {false, false});
        EXPECT_FALSE(app->state.transmitting);
        EXPECT_EQ(sent(), (std::vector<LinkCommand>{SetPtt{true}, SetPtt{false}}));
    }
}
