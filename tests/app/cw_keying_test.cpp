// The keyer's rules: text goes only in CW with break-in on and no push-to-talk transmission; every
// way of ending a transmission stops the keyer before receive; nothing resumes after the link; the
// keyer's transmission ends once the radio has sent it all; memories and call sign are kept.
#include "app_fixture.hpp"

#include "app/cw_keying.hpp"
#include "app/operator_actions.hpp"
#include "app/pump.hpp"
#include "app/rig_requests.hpp"

namespace {

using namespace std::chrono_literals;
using Commands = std::vector<LinkCommand>;

// The requests and the expected owner must use the same id, since ownership of text and of a
// transmission is decided by comparing it.
constexpr RigClientId kLogger = 3;

// An application of its own on a fake link, in CW with semi break-in.
struct InCw {
    RadioApp app{no_ports()};
    FakeLink link;
    InCw() {
        link.attach(app);
        app.state.mode = ic7300::Mode::cw;
        // 1 is semi break-in, 2 is full break-in and 0 is off; with 0 the keyer refuses text.
        app.state.break_in = 1;
    }
};

// Gives each test one application in CW on the fixture's link, plus a channel for client requests:
// the application holds the receiving end and the test sends through `clients`. Nothing is served
// until the test calls `serve_rig_requests` or `pump`.
class CwKeyingTest : public AppTest {
protected:
    CwKeyingTest() {
        attach_link(*app);
        app->state.mode = ic7300::Mode::cw;
        app->state.break_in = 1;
        // Makes the last local change five seconds old, so that readings a test delivers from the
        // radio do not arrive right after one.
        app->last_local_change -= 5s;
        auto [tx, rx] = make_channel<RigMessage>();
        clients.emplace(std::move(tx));
        app->rig.messages = std::move(rx);
    }

    // Built after the fixture's own members and destroyed before them, so the working directory
    // and the link exist for the whole life of the application.
    std::optional<RadioApp> app{std::in_place, no_ports()};
    std::optional<Sender<RigMessage>> clients;
};

TEST_F(CwKeyingTest, TextGoesOnlyWhenTheRadioWouldSendIt) {
    struct Case {
        const char* name;
        void (*arrange)(RadioApp&);
        // Empty when the text must be accepted.
        std::optional<CwRefusal> refusal;
    };
    const Case cases[] = {
        {"CW, semi break-in", [](RadioApp&) {}, std::nullopt},
        {"CW-R, full break-in", [](RadioApp& a) { a.state.mode = ic7300::Mode::cw_r, a.state.break_in = 2; }, std::nullopt},
        {"USB", [](RadioApp& a) { a.state.mode = ic7300::Mode::usb; }, CwRefusal::not_cw_mode},
        {"break-in off", [](RadioApp& a) { a.state.break_in = 0; }, CwRefusal::break_in_off},
        {"a client's push-to-talk on", [](RadioApp& a) { start_transmission(a, TransmitOwner{kLogger}); },
         CwRefusal::transmitting},
        {"the operator's own push-to-talk on", [](RadioApp& a) { start_transmission(a, kOperatorAtWindow); }, std::nullopt},
        {"no link", [](RadioApp& a) { a.link.connected = false; }, CwRefusal::not_connected},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Arranging a case may change the mode, start a transmission or drop the link, so each one
        // gets its own application.
        InCw keyer;
        RadioApp& fresh = keyer.app;
        FakeLink& link = keyer.link;
        c.arrange(fresh);
        // Reading the commands also empties the list. This discards what arranging the case sent,
        // such as push-to-talk, and leaves only what the text causes.
        link.sent();
        EXPECT_EQ(send_cw_text(fresh, kOperatorAtWindow, "cq test"), c.refusal);
        const Commands sent = link.sent();
        // Accepted text goes out in capitals at once, without waiting for a pump; refused text
        // sends nothing and must leave the queue inactive.
        EXPECT_EQ(sent, c.refusal ? Commands{} : Commands{SendCw{"CQ TEST"}});
        EXPECT_EQ(fresh.cw.queue.active(), !c.refusal);
    }
    // None of these characters can be keyed, so nothing is left to send and the text is refused
    // rather than queued empty.
    EXPECT_EQ(send_cw_text(*app, kOperatorAtWindow, "¡¿_"), CwRefusal::nothing_sendable);
    EXPECT_TRUE(sent().empty());
}

// STOP, the on-screen transmit button and the space bar each stop the keyer, then send receive,
// and nothing of the queue goes afterwards.
TEST_F(CwKeyingTest, EveryEndOfATransmissionStopsTheKeyerFirst) {
    const struct {
        const char* name;
        void (*end)(RadioApp&);
    } cases[] = {
        {"STOP", [](RadioApp& a) { stop_cw(a); }},
        {"the transmit button", [](RadioApp& a) { toggle_transmitting(a); }},
        {"the space bar", [](RadioApp& a) { apply_space_bar(a, {true, true}); }},
        {"the latch's space bar", [](RadioApp& a) { a.tx_lock = true, apply_space_bar(a, {true, true}); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The last case sets the latch; clearing it here keeps the cases independent of their
        // order.
        app->tx_lock = false;
        // At 35 characters this is more than one chunk: the first 30, up to the space after the
        // third F4ABC, go to the radio and `PSE K` stays queued. Stopping must therefore deal with
        // both parts.
        ASSERT_FALSE(send_cw_text(*app, kOperatorAtWindow, "CQ CQ CQ DE F4ABC F4ABC F4ABC PSE K"));
        sent();
        c.end(*app);
        EXPECT_EQ(sent(), (Commands{StopCw{}, SetPtt{false}}));
        EXPECT_FALSE(app->cw.queue.active());
        EXPECT_FALSE(app->state.transmitting);
        // Runs the queue with the clock a minute ahead, giving the five characters left a chance
        // to go if they had survived.
        keep_cw_going(*app, Clock::now() + 60s);
        EXPECT_TRUE(sent().empty()) << "the queue went on after it was stopped";
        // Leaves the space bar up for the next case, then discards whatever that sent.
        apply_space_bar(*app, {false, false});
        sent();
    }
}

TEST_F(CwKeyingTest, TheKeyersTransmissionEndsOnceTheRadioHasSentItAll) {
    const auto t0 = Clock::now();
    ASSERT_FALSE(send_cw_text(*app, kOperatorAtWindow, "CQ TEST"));
    // Already set, because sending the text hands its first chunk to the radio at once.
    const Clock::time_point end = *app->cw.queue.keyed_until();
    sent();
    deliver(TxRead{true});
    pump(*app, t0 + 100ms);
    EXPECT_TRUE(app->state.transmitting);

    // The estimate has run out, but the radio still reads transmit (semi break-in's delay).
    pump(*app, end + 500ms);
    EXPECT_TRUE(app->cw.queue.active());
    EXPECT_TRUE(sent().empty());
    // Two conditions end the transmission: the estimate has run out and the radio reads receive.
    // Until this reading only the first one held, so the queue stayed active and no command went.
    deliver(TxRead{false});
    pump(*app, end + 600ms);
    EXPECT_FALSE(app->cw.queue.active());
    EXPECT_EQ(sent(), Commands{SetPtt{false}}) << "receive, so the link's limit stops counting";

    // A radio that keeps reading transmit is sent receive anyway, a few seconds on.
    ASSERT_FALSE(send_cw_text(*app, kOperatorAtWindow, "E"));
    sent();
    deliver(TxRead{true});
    const Clock::time_point second_end = *app->cw.queue.keyed_until();
    const PumpResult waiting = pump(*app, second_end + 1s);
    ASSERT_TRUE(waiting.next_run);
    // The radio may report nothing more, so the pump has to name the time of its own next run. It
    // must be no later than the three-second limit, or the transmission would stay open past it.
    EXPECT_LE(*waiting.next_run, second_end + 3s);
    pump(*app, second_end + 3s);
    EXPECT_EQ(sent(), Commands{SetPtt{false}});
}

// A lost or ended link, the link's time-out and the radio's refusal all drop the queue: a later
// connection never sends what was waiting.
TEST_F(CwKeyingTest, NothingResumesAfterTheLinkOrTheTimeOut) {
    const struct {
        const char* name;
        void (*interrupt)(RadioApp&, FakeLink&);
        Commands sent;
        // Null where the case does not check the status text.
        const char* status;
    } cases[] = {
        {"disconnect", [](RadioApp& a, FakeLink&) { a.disconnect(); }, {StopCw{}, Disconnect{}}, nullptr},
        {"link lost", [](RadioApp& a, FakeLink& l) { l.deliver(LinkLost{"perdu"}); pump(a, Clock::now()); },
         {StopCw{}, Disconnect{}}, "perdu"},
        {"time-out", [](RadioApp& a, FakeLink& l) { l.deliver(TransmitTimedOut{300}); pump(a, Clock::now()); }, {},
         "Émission coupée : délai max. de 5 min atteint"},
        {"refused", [](RadioApp& a, FakeLink& l) { l.deliver(CwRefused{}); pump(a, Clock::now()); },
         {StopCw{}, SetPtt{false}}, "Manipulateur : le transceiver a refusé le texte (mode CW et break-in requis)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Several of these cases end the link, so an application cannot serve for the next one.
        InCw keyer;
        RadioApp& fresh = keyer.app;
        FakeLink& link = keyer.link;
        ASSERT_FALSE(send_cw_text(fresh, kOperatorAtWindow, "CQ CQ CQ DE F4ABC F4ABC F4ABC PSE K"));
        link.sent();
        c.interrupt(fresh, link);
        Commands sent = link.sent();
        // Ending or losing a link may also switch the scope output. That has no bearing on the
        // keyer, so it is left out of the comparison.
        std::erase_if(sent, [](const LinkCommand& command) { return std::holds_alternative<SetScopeOutput>(command); });
        EXPECT_EQ(sent, c.sent);
        EXPECT_FALSE(fresh.cw.queue.active());
        if (c.status) {
            EXPECT_EQ(fresh.status_text, c.status);
        }
    }
}

TEST_F(CwKeyingTest, AClientsTextIsItsOwn) {
    // The reply's receiving end is dropped at once and its callback does nothing: this test looks
    // only at the commands and the owner, not at the answer.
    clients->send(RigRequest{kLogger, rig::SendMorse{"cq test de f4abc"}, RigReply(make_channel<rig::Answer>().first, [] {})});
    serve_rig_requests(*app, Clock::now());
    EXPECT_EQ(sent(), Commands{SendCw{"CQ TEST DE F4ABC"}});
    EXPECT_EQ(app->cw.queue.owner(), TransmitOwner{kLogger});

    // The operator's text waits behind it; the client leaving stops its own and drops nothing else
    // the radio has not been given.
    ASSERT_FALSE(send_cw_text(*app, kOperatorAtWindow, "TU"));
    clients->send(RigClientGone{kLogger});
    serve_rig_requests(*app, Clock::now());
    // The client's text is already with the radio, so taking it out of the queue is not enough:
    // the keyer is stopped, then receive is sent. The operator's `TU` is not sent, and the queue
    // is inactive afterwards.
    EXPECT_EQ(sent(), (Commands{StopCw{}, SetPtt{false}}));
    EXPECT_FALSE(app->cw.queue.active());
}

TEST_F(CwKeyingTest, MemoriesNameTheCallSignAndAreKeptWithIt) {
    EXPECT_EQ(expand_cw_memory("CQ DE {INDICATIF} {INDICATIF} K", "F4ABC"), "CQ DE F4ABC F4ABC K");
    // Without its closing brace the name is ordinary text and is left as it stands.
    EXPECT_EQ(expand_cw_memory("{INDICATIF", "F4ABC"), "{INDICATIF");
    app->cw.callsign = "f4abc";
    // Assigning the field is not enough: this call, like `cw_memory_edited` below, follows each
    // edit so that the new text is kept.
    callsign_edited(*app);
    app->cw.memories[2] = "TU {INDICATIF} 5NN";
    cw_memory_edited(*app, 2);
    EXPECT_FALSE(send_cw_memory(*app, 2));
    // The call sign is stored as typed and put in capitals only on its way to the radio. A memory
    // also gets a space at its end, which typed text does not, so that what follows starts a new
    // word.
    EXPECT_EQ(sent(), Commands{SendCw{"TU F4ABC 5NN "}});

    // Shares the working directory with the first application, so it reads what that one saved.
    RadioApp restarted(no_ports());
    EXPECT_EQ(restarted.cw.callsign, "f4abc");
    EXPECT_EQ(restarted.cw.memories[2], "TU {INDICATIF} 5NN");
    EXPECT_EQ(restarted.cw.memories[0], kDefaultCwMemories[0]) << "a memory never written keeps its default";
}

TEST_F(CwKeyingTest, SpeedAndBreakInGoToTheRadioAndComeBackFromIt) {
    set_keyer_wpm(*app, 30);
    set_break_in(*app, 2);
    // The radio takes the speed as a level, not in words per minute: 30 goes out as 146, and
    // converting back must give 30 again. At the other end, a level of 0 reads as 6.
    EXPECT_EQ(sent(), (Commands{SetKeyerSpeed{146}, SetBreakIn{2}}));
    EXPECT_EQ(keyer_wpm(*app), 30);

    app->last_local_change -= 5s;
    deliver(KeyerSpeedRead{0});
    deliver(BreakInRead{0});
    EXPECT_EQ(pump(*app, Clock::now()).shown, ShownChange::other);
    EXPECT_EQ(keyer_wpm(*app), 6);
    // Break-in as read from the radio replaces the operator's choice, so text that would have gone
    // before is now refused.
    EXPECT_EQ(send_cw_text(*app, kOperatorAtWindow, "CQ"), CwRefusal::break_in_off);

    app->state.mode = ic7300::Mode::usb;
    switch_to_cw(*app);
    // Break-in was last read as off, so switching to CW also turns on semi break-in; otherwise
    // text would still be refused. The filter is kept and data mode is cleared.
    EXPECT_EQ(sent(), (Commands{SetMode{ic7300::Mode::cw, app->state.filter}, SetDataMode{false}, SetBreakIn{1}}));
}

}  // namespace
