// Who owns a transmission and what ends it: the operator can end any, a network client's leaving
// ends only its own, the server going ends a client's, and the link's time-out ends any and makes
// the owner key again. The button's countdown over the limit's last half minute.
#include "app_fixture.hpp"

#include "app/pump.hpp"
#include "app/operator_actions.hpp"
#include "app/rig_control.hpp"
#include "app/rig_requests.hpp"

namespace {

using namespace std::chrono_literals;

// Client numbers start at 1 here because the first test uses 0 in its tables for the operator.
constexpr RigClientId kKeyer = 1;
constexpr RigClientId kLogger = 2;

class TransmissionTest : public AppTest {
protected:
    // The app gets a link whose commands can be read with sent(), and its last local change is
    // moved five seconds back, so that the guard which a recent change raises does not affect the
    // readings delivered later. The test keeps the sending end of the rig channel and the app
    // takes the receiving end.
    TransmissionTest() {
        attach_link(*app);
        app->last_local_change -= 5s;
        auto [tx, rx] = make_channel<RigMessage>();
        clients.emplace(std::move(tx));
        app->rig.messages = std::move(rx);
    }

    // Calls the query handler directly, so the request has taken effect on return. It also expects
    // an ok status each time, even for a T 1 that arrives while another owner is transmitting.
    void client_keys(RigClientId client, bool on) {
        EXPECT_EQ(answer_rig_query(*app, client, rig::SetPtt{on}).status, rig::Status::ok);
    }
    // Leaving travels through the channel, unlike keying, and takes effect when the app serves its
    // queue.
    void client_leaves(RigClientId client) {
        clients->send(RigClientGone{client});
        serve_rig_requests(*app, Clock::now());
    }

    std::optional<RadioApp> app{std::in_place, no_ports()};
    std::optional<Sender<RigMessage>> clients;
};

TEST_F(TransmissionTest, LeavingEndsOnlyTheLeaversOwnTransmission) {
    constexpr RigClientId kOperator = 0;  // the on-screen button
    struct Case {
        const char* name;
        std::vector<RigClientId> keying;  // in turn
        RigClientId leaving;
        bool ends;
    };
    // In the last case the second T 1 is answered ok but changes neither the radio nor the owner.
    // The first client still owns the transmission, so the second one's leaving must not end it.
    const std::vector<Case> cases = {
        {"the client that keyed", {kKeyer}, kKeyer, true},
        {"another client", {kKeyer}, kLogger, false},
        {"a client over the operator's transmission", {kOperator}, kKeyer, false},
        {"a client whose T 1 came while another's transmission was on the air", {kKeyer, kLogger}, kLogger, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const RigClientId keying : c.keying) {
            if (keying == kOperator)
                toggle_transmitting(*app);
            else
                client_keys(keying, true);
        }
        // Reading the commands also empties the queue, so the check after the leaving sees just
        // what the leaving caused.
        EXPECT_EQ(sent(), std::vector<LinkCommand>{SetPtt{true}}) << "keyed once only";
        // Noted after keying, so that any difference found later comes from the leaving. The text
        // changes exactly when the transmission was ended.
        const std::string status = app->status_text;
        client_leaves(c.leaving);
        EXPECT_EQ(app->state.transmitting, !c.ends);
        EXPECT_EQ(sent(), c.ends ? std::vector<LinkCommand>{SetPtt{false}} : std::vector<LinkCommand>{});
        EXPECT_EQ(app->status_text != status, c.ends);
        // The cases share one app. Two of them leave a transmission running, which has to end
        // here, and its receive command is then discarded so that the next case starts with an
        // empty queue.
        end_transmission(*app);
        sent();
    }
}

// Receive is always honoured: any client's T 0 and the operator's button end anyone's transmission.
TEST_F(TransmissionTest, AnyoneCanEndATransmissionAndItIsThenNobodysToEnd) {
    client_keys(kKeyer, true);
    client_keys(kLogger, false);
    EXPECT_FALSE(app->state.transmitting);
    client_keys(kKeyer, true);
    toggle_transmitting(*app);
    EXPECT_EQ(sent(), (std::vector<LinkCommand>{SetPtt{true}, SetPtt{false}, SetPtt{true}, SetPtt{false}}));
    // The client did key the last transmission, but the operator has ended it since. A kept owner
    // would cause a second receive command here.
    client_leaves(kKeyer);
    EXPECT_TRUE(sent().empty()) << "an ended transmission was ended again";
}

TEST_F(TransmissionTest, SwitchingTheServerOffEndsAClientsTransmission) {
    client_keys(kKeyer, true);
    set_rig_control_enabled(*app, false);
    EXPECT_EQ(sent(), (std::vector<LinkCommand>{SetPtt{true}, SetPtt{false}}));
    EXPECT_FALSE(app->state.transmitting);

    // The server is already off and no client owns this transmission, so switching it off again
    // must leave the operator on the air.
    toggle_transmitting(*app);
    set_rig_control_enabled(*app, false);
    EXPECT_TRUE(app->state.transmitting) << "the operator's transmission is not the server's";
}

// The link cut a held space bar's transmission: the window shows receive and why, a transmit
// reading taken before the radio obeyed does not bring "TX ACTIF" back, and only a new press keys.
TEST_F(TransmissionTest, AfterTheTimeOutTheOwnerMustKeyAgain) {
    // The first flag is a new press and the second says that the bar is down.
    EXPECT_TRUE(apply_space_bar(*app, {true, true}));
    deliver(TransmitTimedOut{300});
    // Queued behind the time-out, so both are handled in the same pump and the late reading comes
    // last, where it could wrongly restore the transmit state.
    deliver(TxRead{true});
    pump(*app, Clock::now());
    EXPECT_FALSE(app->state.transmitting);
    EXPECT_FALSE(app->transmission.owner);
    EXPECT_EQ(app->status_text, "Émission coupée : délai max. de 5 min atteint");

    // The bar is still held but not newly pressed, so it does not key. It is released next, and
    // then pressed again.
    EXPECT_FALSE(apply_space_bar(*app, {false, true}));
    EXPECT_FALSE(apply_space_bar(*app, {false, false}));
    EXPECT_TRUE(apply_space_bar(*app, {true, true}));
    // Two transmit commands with no receive between them: the link ended the first transmission
    // itself, so the app sends nothing for it.
    EXPECT_EQ(sent(), (std::vector<LinkCommand>{SetPtt{true}, SetPtt{true}}));
}

TEST_F(TransmissionTest, TheLimitIsSavedAndHandedToTheLink) {
    set_transmit_limit(*app, 180);
    EXPECT_EQ(sent(), std::vector<LinkCommand>{SetTransmitLimit{180}});
    EXPECT_EQ(StationDb::load_settings().at("tx_timeout_s"), "180");
    // A second app on the same database shows that the limit was saved at once, with no snapshot
    // taken.
    RadioApp restarted(no_ports());
    EXPECT_EQ(restarted.transmission.limit_seconds, 180u);
}

TEST(TransmitCountdown, ShowsTheLastHalfMinuteAndWakesTheWindowWhenItChanges) {
    using namespace std::chrono;
    const auto now = steady_clock::now();
    struct Case {
        const char* name;
        std::uint32_t limit;
        bool owned;
        steady_clock::duration left;
        std::string caption;
        std::optional<steady_clock::duration> next_change;
    };
    // The caption rounds the remaining time up: 25.3 s shows as 0:26 and changes when 25 s are
    // left, 300 ms later. With 40 s left the next change is the start of the countdown, 10 s away.
    // Without a limit or without an owner there is no countdown, and so no time at which to wake.
    const std::vector<Case> cases = {
        {"before the countdown", 300, true, 40s, "TX ACTIF", 10s},
        {"its first second", 300, true, 30s, "TX ACTIF 0:30", 1s},
        {"between two seconds", 300, true, 25300ms, "TX ACTIF 0:26", 300ms},
        {"no limit", 0, true, 20s, "TX ACTIF", std::nullopt},
        {"the radio keyed at its own microphone", 300, false, 20s, "TX ACTIF", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Transmission t;
        t.limit_seconds = c.limit;
        if (c.owned) t.owner = kOperatorAtWindow;
        // Works back from the time left: a limit of 300 s with 40 s left means keyed 260 s ago.
        // With no limit this lands 20 s in the future, which must not matter.
        t.keyed_at = now - (seconds(c.limit) - c.left);
        EXPECT_EQ(transmit_caption(t.countdown(now)), c.caption);
        EXPECT_EQ(t.until_countdown_changes(now), c.next_change);
    }
    // Three seconds is stated in seconds, whereas the 300 of the earlier test reads as 5 min.
    EXPECT_EQ(transmit_timed_out_text(3), "Émission coupée : délai max. de 3 s atteint");
    EXPECT_EQ(transmit_limit_text(0), "Désactivé");
}

}  // namespace
