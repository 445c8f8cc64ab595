// Tuning: clamping, the no-op on the current frequency, the active VFO, the command and lookups.
#include "app_fixture.hpp"

using SetFrequencyTest = AppTest;

// Every case builds its own app. The first three all end at 30'000, so with a shared app the
// second and third would be no-ops and send no command. The live frequency, VFO A's copy and the
// command must all carry the clamped value, not the requested one.
TEST_F(SetFrequencyTest, ClampsIntoTheTunableRangeAndTellsTheRadio) {
    struct Case {
        std::int64_t requested;
        std::uint64_t expected;
    };
    // The request is signed: -5 has to clamp up to 30'000, whereas wrapped to unsigned it would be
    // huge and end at 74'800'000.
    const Case cases[] = {
        {29'999, 30'000},         {30'000, 30'000},         {-5, 30'000},
        {80'000'000, 74'800'000}, {74'800'000, 74'800'000}, {7'074'000, 7'074'000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.requested);
        RadioApp app(no_ports());
        attach_link(app);
        app.set_frequency(c.requested);
        EXPECT_EQ(app.state.frequency, c.expected);
        EXPECT_EQ(app.state.frequency_a, c.expected);
        EXPECT_EQ(sent(), (std::vector<LinkCommand>{SetFrequency{c.expected}}));
    }
}

TEST_F(SetFrequencyTest, CurrentFrequencyDoesNothing) {
    Counted counter;
    RadioApp app(counter.services());
    attach_link(app);
    // Set five seconds back so that a fresh stamp, had the call made one, would differ from it.
    const auto stamp = app.last_local_change - std::chrono::seconds(5);
    app.last_local_change = stamp;
    const int lookups_before = counter.lookups;

    app.set_frequency(14'074'000);
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(counter.lookups, lookups_before);
    EXPECT_EQ(app.last_local_change, stamp);
}

TEST_F(SetFrequencyTest, ChangeStampsTheGuardAndRefreshesLookups) {
    Counted counter;
    RadioApp app(counter.services());
    // Counted after construction, so that lookups made while the app is built do not enter the
    // difference.
    const int lookups_before = counter.lookups;
    const auto before = Clock::now();
    app.set_frequency(7'100'000);
    EXPECT_GE(app.last_local_change, before);
    EXPECT_EQ(counter.lookups, lookups_before + 1);
}

TEST_F(SetFrequencyTest, OfflineChangesStayLocal) {
    RadioApp app(no_ports());
    // The test keeps the receiving end: a command sent by mistake would wait there for try_receive
    // to find.
    auto [tx, rx] = make_channel<LinkCommand>();
    app.link.command_tx = std::move(tx);  // a failed connection leaves ends behind, but no link
    app.set_frequency(7'000'000);
    EXPECT_EQ(app.state.frequency, 7'000'000u);
    EXPECT_FALSE(rx.try_receive());
}

TEST_F(SetFrequencyTest, VfoBKeepsVfoAUntouched) {
    RadioApp app(no_ports());
    app.state.active_vfo = 1;
    app.set_frequency(3'650'000);
    EXPECT_EQ(app.state.frequency_b, 3'650'000u);
    EXPECT_EQ(app.state.frequency_a, 14'074'000u);
}
