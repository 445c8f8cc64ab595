// A click on the scope tunes the radio to the step nearest the frequency under the pointer; the
// window asks for the sweeps only on a line fast enough, and says why none come.
#include "app_fixture.hpp"

#include "app/pump.hpp"
#include "flat_sweep.hpp"
#include "app/scope_actions.hpp"

using namespace std::chrono_literals;

using ScopeClickTest = AppTest;

TEST_F(ScopeClickTest, AClickTunesToTheNearestStep) {
    struct Case {
        std::uint64_t step;
        std::int64_t clicked;
        std::uint64_t tuned;
    };
    const Case cases[] = {
        {1'000, 14'090'501, 14'091'000},  // just past half a step: up
        {1'000, 14'090'499, 14'090'000},  // just short of it: down
        {10, 14'090'996, 14'091'000},
        {1, 14'090'501, 14'090'501},
    };
    RadioApp app(no_ports());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clicked);
        app.set_frequency(7'000'000);
        app.vfo_step = c.step;
        tune_from_scope(app, c.clicked);
        EXPECT_EQ(app.state.frequency, c.tuned);
    }
}

class ScopeNoticeTest : public AppTest {
protected:
    ScopeNoticeTest() { attach_link(*app); }

    static ScopeSweep sweep() { return flat_sweep(14'000'000, 14'100'000, 40); }

    std::optional<RadioApp> app{std::in_place, no_ports()};
};

TEST_F(ScopeNoticeTest, BelowTheScopesLineSpeedNoSweepIsAskedFor) {
    app->link.baud_rate = 57'600;
    show_scope(*app, true);
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(scope_notice(*app), ScopeNotice::slow_line);
    EXPECT_FALSE(until_scope_silence(*app, Clock::now()));
}

// The radio's own scope is off: the window says so and its button switches it on; the sweeps follow.
TEST_F(ScopeNoticeTest, TheRadiosScopeOffIsToldAndSwitchedOnByTheButton) {
    show_scope(*app, true);
    EXPECT_EQ(sent(), (std::vector<LinkCommand>{SetScopeOutput{true}, ReadScopeOn{}}));
    EXPECT_EQ(scope_notice(*app), ScopeNotice::none);
    deliver(ScopeOnRead{false});
    pump(*app, Clock::now());
    EXPECT_EQ(scope_notice(*app), ScopeNotice::radio_scope_off);
    EXPECT_FALSE(watch_scope_silence(*app, Clock::now() + 10s)) << "its silence is no news";

    switch_radio_scope_on(*app);
    EXPECT_EQ(sent(), (std::vector<LinkCommand>{SetScopeOn{true}, SetScopeOutput{true}, ReadScopeOn{}}));
    EXPECT_EQ(scope_notice(*app), ScopeNotice::none);
}

// Sweeps stop for two seconds: the window says so and the radio's scope state is read again to
// tell why; sweeps coming back end it, and every sweep starts the two seconds again.
TEST_F(ScopeNoticeTest, SweepsThatStopAreToldAndComeBackByThemselves) {
    show_scope(*app, true);
    sent();
    const auto now = Clock::now();
    take_scope_sweep(*app, sweep(), now);
    EXPECT_EQ(until_scope_silence(*app, now + 500ms), std::chrono::steady_clock::duration(1500ms));
    EXPECT_FALSE(watch_scope_silence(*app, now + 1900ms));
    EXPECT_TRUE(watch_scope_silence(*app, now + 2100ms));
    EXPECT_EQ(sent(), std::vector<LinkCommand>{ReadScopeOn{}});
    EXPECT_EQ(scope_notice(*app), ScopeNotice::no_sweeps);
    EXPECT_FALSE(watch_scope_silence(*app, now + 5s)) << "read once";

    take_scope_state(*app, false);  // switched off at the radio
    EXPECT_EQ(scope_notice(*app), ScopeNotice::radio_scope_off);
    take_scope_sweep(*app, sweep(), now + 6s);  // and on again
    EXPECT_EQ(scope_notice(*app), ScopeNotice::none);
    EXPECT_TRUE(until_scope_silence(*app, now + 6s));

    show_scope(*app, false);
    EXPECT_FALSE(until_scope_silence(*app, now + 6s)) << "a closed window watches nothing";
}
