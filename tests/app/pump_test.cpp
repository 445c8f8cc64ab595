// What one turn of the application tells the window loop: how much of what is shown changed,
// whether anything came, and when it must run again.
#include "app_fixture.hpp"

#include "app/pump.hpp"
#include "app/rig_control.hpp"
#include "flat_sweep.hpp"

namespace {

using namespace std::chrono_literals;

// Feeds events to an application with no real radio and checks what apply_link_event() and pump()
// report back. Single events are classed as changing nothing, only meters, or something else that
// is shown; a turn of pump() empties the queues and reports the strongest class it met. It also
// reports whether anything was taken, whether a sweep was among it, and the earliest time it must
// run again. The fixture puts the last local change in the past, as a recent one makes the echo
// guard hold readings off.
class PumpTest : public AppTest {
protected:
    PumpTest() {
        attach_link(*app);
        app->last_local_change -= 5s;
    }

    std::optional<RadioApp> app{std::in_place, no_ports()};
};

struct ChangeCase {
    const char* name;
    LinkEvent event;
    ShownChange shown;
};

}  // namespace

TEST_F(PumpTest, EachEventSaysHowMuchOfWhatIsShownItChanged) {
    const RadioState start = app->state;
    const ChangeCase cases[] = {
        {"the frequency shown, read again", FrequencyRead{start.frequency}, ShownChange::none},
        {"a new frequency", FrequencyRead{start.frequency + 100}, ShownChange::other},
        {"the gain shown, read again", AfGainRead{start.af_gain}, ShownChange::none},
        {"a new gain", AfGainRead{static_cast<std::uint8_t>(start.af_gain + 1)}, ShownChange::other},
        {"a new S-meter reading", MeterRead{ic7300::meter::s, 77}, ShownChange::meters},
        {"the same S-meter reading", MeterRead{ic7300::meter::s, start.s_meter}, ShownChange::none},
        {"a meter the window has not", MeterRead{3, 200}, ShownChange::none},
        {"a sweep", flat_sweep(14'049'000, 14'099'000), ShownChange::other},
        {"the radio's scope state", ScopeOnRead{false}, ShownChange::other},
        {"the transmit limit reached", TransmitTimedOut{180}, ShownChange::other},
        {"the link lost", LinkLost{"câble débranché"}, ShownChange::other},
    };
    for (const ChangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the same state; otherwise a reading applied by one case would
        // change what counts as new in the next.
        app->state = start;
        std::optional<std::string> lost;
        EXPECT_EQ(apply_link_event(*app, c.event, Clock::now(), lost), c.shown);
    }
}

TEST_F(PumpTest, AReadingHeldOffByTheEchoGuardChangesNothing) {
    app->last_local_change = Clock::now();
    std::optional<std::string> lost;
    // This frequency differs from the one shown and would count as a change, as in the table
    // above, if the guard did not hold it off.
    EXPECT_EQ(apply_link_event(*app, FrequencyRead{7'000'000}, Clock::now(), lost), ShownChange::none);
}

TEST_F(PumpTest, ATurnAddsUpItsEventsAndSaysASweepCame) {
    deliver(MeterRead{ic7300::meter::s, 90});
    PumpResult turn = pump(*app, Clock::now());
    EXPECT_TRUE(turn.taken);
    EXPECT_EQ(turn.shown, ShownChange::meters);
    EXPECT_FALSE(turn.sweep_taken);

    deliver(MeterRead{ic7300::meter::s, 91});
    deliver(flat_sweep(14'049'000, 14'099'000));
    // A meter reading placed last checks that a weaker change does not lower the result: meters,
    // other, meters gives other.
    deliver(MeterRead{ic7300::meter::s, 92});
    turn = pump(*app, Clock::now());
    EXPECT_EQ(turn.shown, ShownChange::other);
    EXPECT_TRUE(turn.sweep_taken);

    // With the queue empty, nothing is left over from the previous turn's result.
    turn = pump(*app, Clock::now());
    EXPECT_FALSE(turn.taken);
    EXPECT_EQ(turn.shown, ShownChange::none);
}

// A client coming or going changes the count the communication window shows; a read changes
// nothing; a request that sets something may.
TEST_F(PumpTest, NetworkClientsComingGoingAndSettingChangeWhatIsShownReadsDoNot) {
    auto [requests_tx, requests_rx] = make_channel<RigMessage>();
    app->rig.messages = std::move(requests_rx);
    // The receiving end of the answer is dropped when the lambda returns: only what the turn
    // reports matters here.
    const auto request = [&](rig::Query query) {
        auto [answer_tx, answer_rx] = make_channel<rig::Answer>();
        requests_tx.send(RigRequest{1, std::move(query), RigReply(std::move(answer_tx), [] {})});
    };
    const auto turn = [&] { return pump(*app, Clock::now()); };

    requests_tx.send(RigClientCame{1});
    EXPECT_EQ(turn().shown, ShownChange::other);
    request(rig::GetFrequency{});
    request(rig::GetLevel{rig::Level::strength});
    const PumpResult reads = turn();
    // Two reads were taken in one turn, so taken is true although nothing shown changed.
    EXPECT_TRUE(reads.taken);
    EXPECT_EQ(reads.shown, ShownChange::none);
    request(rig::SetFrequency{7'074'000});
    EXPECT_EQ(turn().shown, ShownChange::other);
    requests_tx.send(RigClientGone{1});
    EXPECT_EQ(turn().shown, ShownChange::other);
}

TEST_F(PumpTest, ItSaysWhenItMustRunAgain) {
    // The same instant is used throughout, so the deadlines can be compared exactly.
    const Clock::time_point now = Clock::now();
    EXPECT_FALSE(pump(*app, now).next_run);

    app->rig.client_vfo = RigControl::ClientVfo{true, now};
    // With direct access to the other VFO, the client's choice may wait for kClientVfoDelay from
    // the time it was made; that moment becomes the next run.
    app->link.other_vfo_direct = true;
    EXPECT_EQ(pump(*app, now).next_run, now + kClientVfoDelay);

    app->link.reconnect_at = now + 300ms;
    // Two deadlines are now pending, and the earlier one, the reconnection in 300 ms, is returned.
    EXPECT_EQ(pump(*app, now).next_run, now + 300ms);
}

TEST_F(PumpTest, ADueReconnectionAttemptIsAChangeShown) {
    app->disconnect();
    // A port that cannot be opened makes the attempt fail on any machine. The due time is set 1 ms
    // in the past so that this turn makes it.
    app->link.port_name = "/nonexistent/port";
    app->link.reconnect_at = Clock::now() - 1ms;
    const PumpResult turn = pump(*app, Clock::now());
    EXPECT_EQ(turn.shown, ShownChange::other);
    EXPECT_EQ(app->link.reconnect_attempts, 1);
    // A failed attempt must leave another time to run, or the loop could sleep without trying
    // again.
    ASSERT_TRUE(turn.next_run);
}
