// Network clients' requests carried out on the application: the VFO not in use reached without
// selecting it where the radio can, else as the operator would; the S-meter read on the panel's
// scale; Morse text for the radio's keyer under the operator's rules, its speed, its stop, and a
// client's wait until it has sent everything.
#include "app_fixture.hpp"

#include <functional>

#include "app/cw_keying.hpp"
#include "app/pump.hpp"
#include "app/operator_actions.hpp"
#include "app/rig_requests.hpp"

namespace {

using namespace std::chrono_literals;

constexpr RigClientId kClient = 1;

class RigRequestsTest : public AppTest {
protected:
    RigRequestsTest() {
        attach_link(*app);
        app->last_local_change -= 5s;
        RadioState& s = app->state;
        s.frequency = s.frequency_a = 14'074'000;
        s.frequency_b = 7'074'000;
        s.mode_b = Mode::lsb;
        s.filter_b = 3;
    }

    // What a request answers, its values joined by spaces.
    std::string ask(rig::Query query) {
        const rig::Answer answer = answer_rig_query(*app, kClient, query);
        if (answer.status != rig::Status::ok) return "RPRT " + std::to_string(static_cast<int>(answer.status));
        std::string text;
        for (const std::string& value : answer.values) text += (text.empty() ? "" : " ") + value;
        return text;
    }

    std::optional<RadioApp> app{std::in_place, no_ports()};
};

// A digital-mode program's split session, as `rigctl -m 2` sends it: the transmit VFO's frequency
// and mode set, then read back between the client's own selections of VFO B and back to A.
TEST_F(RigRequestsTest, ASplitSessionReachesVfoBWithoutSelectingIt) {
    app->link.other_vfo_direct = true;
    EXPECT_EQ(ask(rig::SetSplit{true, rig::Vfo::b}), "");
    EXPECT_EQ(ask(rig::SetSplitFrequency{14'076'500, rig::Vfo::b}), "");
    EXPECT_EQ(ask(rig::SetSplitMode{Mode::usb, false, 2400, rig::Vfo::b}), "");
    EXPECT_EQ(ask(rig::SetVfo{rig::Vfo::b}), "");
    EXPECT_EQ(ask(rig::GetVfo{}), "VFOB");
    EXPECT_EQ(ask(rig::GetFrequency{}), "14076500");
    EXPECT_EQ(ask(rig::GetSplitFrequency{rig::Vfo::b}), "14076500");
    EXPECT_EQ(ask(rig::SetVfo{rig::Vfo::a}), "");
    EXPECT_EQ(ask(rig::GetSplitMode{rig::Vfo::b}), "USB 2400");
    EXPECT_EQ(ask(rig::GetFrequency{}), "14074000");
    EXPECT_EQ(sent(), (std::vector<LinkCommand>{SetSplit{true}, SetOtherFrequency{14'076'500},
                                                SetOtherMode{Mode::usb, false, 2}}));
    EXPECT_EQ(app->state.active_vfo, 0);
    EXPECT_FALSE(app->rig.client_vfo);
}

// Where the radio has not shown it can (or refused), the other VFO is selected, changed and left.
TEST_F(RigRequestsTest, WithoutDirectAccessTheOtherVfoIsSelectedAndLeft) {
    EXPECT_EQ(ask(rig::SetSplitFrequency{14'076'500, rig::Vfo::b}), "");
    EXPECT_EQ(ask(rig::SetSplitMode{Mode::usb, true, 2400, rig::Vfo::b}), "");
    EXPECT_EQ(sent(), (std::vector<LinkCommand>{SelectVfo{true}, SetFrequency{14'076'500}, SelectVfo{false},
                                                SelectVfo{true}, SetMode{Mode::usb, 3}, SetDataMode{false},
                                                SetMode{Mode::usb, 2}, SetDataMode{false}, SetDataMode{true},
                                                SelectVfo{false}}));
    EXPECT_EQ(app->state.frequency_b, 14'076'500u);
    EXPECT_EQ(app->state.filter_b, 2);
    EXPECT_TRUE(app->state.is_data_mode_b);
    // A client's selection is made at once.
    EXPECT_EQ(ask(rig::SetVfo{rig::Vfo::b}), "");
    EXPECT_EQ(sent(), (std::vector<LinkCommand>{SelectVfo{true}}));
}

// A client's choice of VFO that lasts, or that it transmits on, is made on the radio.
TEST_F(RigRequestsTest, AClientVfoChoiceIsMadeOnTheRadioWhenItLastsOrBeforeTransmitting) {
    app->link.other_vfo_direct = true;
    ask(rig::SetVfo{rig::Vfo::b});
    ask(rig::SetFrequency{7'010'000});  // tunes B without selecting it
    EXPECT_EQ(sent(), (std::vector<LinkCommand>{SetOtherFrequency{7'010'000}}));
    ASSERT_TRUE(until_client_vfo_choice(*app, Clock::now()));
    app->rig.client_vfo->since -= kClientVfoDelay;
    pump(*app, Clock::now());
    EXPECT_EQ(sent(), (std::vector<LinkCommand>{SelectVfo{true}}));
    EXPECT_EQ(app->state.frequency, 7'010'000u);

    ask(rig::SetVfo{rig::Vfo::a});
    ask(rig::SetPtt{true});
    EXPECT_EQ(sent(), (std::vector<LinkCommand>{SelectVfo{false}, SetPtt{true}}));
}

// A choice made on the radio is spent: the operator's own switch afterwards stands, and the
// client is told the VFO in use.
TEST_F(RigRequestsTest, AClientVfoChoiceMadeOnTheRadioLeavesTheOperatorsLaterSwitchAlone) {
    app->link.other_vfo_direct = true;
    ask(rig::SetVfo{rig::Vfo::b});
    app->rig.client_vfo->since -= kClientVfoDelay;
    pump(*app, Clock::now());
    EXPECT_EQ(sent(), (std::vector<LinkCommand>{SelectVfo{true}}));

    select_vfo(*app, false);
    pump(*app, Clock::now());
    pump(*app, Clock::now());
    EXPECT_EQ(sent(), (std::vector<LinkCommand>{SelectVfo{false}}));
    EXPECT_EQ(app->state.active_vfo, 0);
    EXPECT_EQ(ask(rig::GetVfo{}), "VFOA");
}

TEST_F(RigRequestsTest, StrengthIsReadOnTheMeterPanelsScale) {
    const struct {
        std::uint8_t raw;
        const char* db;
    } cases[] = {{0, "-54"}, {13, "-48"}, {60, "-27"}, {119, "0"}, {120, "0"}, {121, "0"}, {140, "10"}, {241, "60"}, {255, "67"}};
    for (const auto& c : cases) {
        app->state.s_meter = c.raw;
        EXPECT_EQ(ask(rig::GetLevel{rig::Level::strength}), c.db) << int(c.raw);
    }
}

// ---- The keyer ---------------------------------------------------------------------------------

constexpr RigClientId kOtherClient = 2;

class KeyerRequestsTest : public RigRequestsTest {
protected:
    KeyerRequestsTest() {
        auto [tx, rx] = make_channel<RigMessage>();
        clients.emplace(std::move(tx));
        app->rig.messages = std::move(rx);
    }

    // CW mode and semi break-in, as the operator sets them; what that sent is dropped.
    void ready_for_cw() {
        select_mode(*app, Mode::cw);
        set_break_in(*app, 1);
        sent();
    }

    // A request through the server's channel, carried out by the application's next turn; the
    // client's end of its answer.
    Receiver<rig::Answer> request(RigClientId client, rig::Query query) {
        auto [answer_tx, answer_rx] = make_channel<rig::Answer>();
        clients->send(RigRequest{client, std::move(query), RigReply(std::move(answer_tx), [] {})});
        serve_rig_requests(*app, Clock::now());
        return std::move(answer_rx);
    }

    std::optional<Sender<RigMessage>> clients;
};

// Text goes to the keyer only where the radio would send it; a refusal sends nothing and leaves
// nothing queued to be sent later.
TEST_F(KeyerRequestsTest, MorseIsSentOnlyInCwModeWithBreakInAndNoOneElsesPushToTalk) {
    enum class Keyed { nobody, the_client, the_operator };
    struct Case {
        const char* name;
        Mode mode;
        std::uint8_t break_in;
        bool connected;
        Keyed keyed;  // whose push-to-talk is on
        std::string text;
        std::string answer;
        std::vector<LinkCommand> sent;
    };
    const std::vector<Case> cases = {
        {"CW with semi break-in", Mode::cw, 1, true, Keyed::nobody, "cq de f4abc", "", {SendCw{"CQ DE F4ABC"}}},
        {"CW-R with full break-in", Mode::cw_r, 2, true, Keyed::nobody, "Test été", "", {SendCw{"TEST ETE"}}},
        {"characters the keyer lacks left out", Mode::cw, 1, true, Keyed::nobody, "5nn_tu~", "", {SendCw{"5NNTU"}}},
        {"not in CW", Mode::usb, 1, true, Keyed::nobody, "cq", "RPRT -9", {}},
        {"break-in off", Mode::cw, 0, true, Keyed::nobody, "cq", "RPRT -9", {}},
        {"no radio", Mode::cw, 1, false, Keyed::nobody, "cq", "RPRT -9", {}},
        {"the operator's push-to-talk on", Mode::cw, 1, true, Keyed::the_operator, "cq", "RPRT -9", {}},
        {"its own push-to-talk on", Mode::cw, 1, true, Keyed::the_client, "cq", "", {SendCw{"CQ"}}},
        {"nothing the keyer can send", Mode::cw, 1, true, Keyed::nobody, "~ _ ~", "RPRT -9", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app->state.mode = c.mode;
        app->state.break_in = c.break_in;
        if (c.keyed == Keyed::the_client) ask(rig::SetPtt{true});
        if (c.keyed == Keyed::the_operator) toggle_transmitting(*app);
        app->link.connected = c.connected;
        sent();
        EXPECT_EQ(ask(rig::SendMorse{c.text}), c.answer);
        EXPECT_EQ(sent(), c.sent);
        EXPECT_EQ(app->cw.queue.active(), c.answer.empty());
        app->link.connected = true;
        stop_cw(*app);
        end_transmission(*app);
        sent();
    }
}

// The speed is read and set in WPM; the radio takes it as a level over its own 6-48 WPM.
TEST_F(KeyerRequestsTest, TheKeyersSpeedIsReadAndSetInWordsPerMinute) {
    EXPECT_EQ(ask(rig::GetLevel{rig::Level::keyer_speed}), "20");
    deliver(KeyerSpeedRead{146});
    pump(*app, Clock::now());
    EXPECT_EQ(ask(rig::GetLevel{rig::Level::keyer_speed}), "30");

    const struct {
        double wpm;
        std::uint8_t level;
        const char* read_back;
    } cases[] = {{25, 115, "25"}, {25.4, 115, "25"}, {6, 0, "6"}, {48, 255, "48"}, {1, 0, "6"}, {99, 255, "48"}};
    for (const auto& c : cases) {
        EXPECT_EQ(ask(rig::SetLevel{rig::Level::keyer_speed, c.wpm}), "") << c.wpm;
        EXPECT_EQ(sent(), std::vector<LinkCommand>{SetKeyerSpeed{c.level}}) << c.wpm;
        EXPECT_EQ(ask(rig::GetLevel{rig::Level::keyer_speed}), c.read_back) << c.wpm;
    }
}

// \stop_morse always tells the radio's keyer to stop, and puts the radio back in receive when the
// keyer or anything else had it transmitting.
TEST_F(KeyerRequestsTest, StopMorseStopsTheRadiosKeyerAndEndsItsTransmission) {
    ready_for_cw();
    struct Case {
        const char* name;
        std::function<void()> before;
        std::vector<LinkCommand> sent;
    };
    const std::vector<Case> cases = {
        {"text on the air", [&] { ask(rig::SendMorse{"cq cq de f4abc"}); }, {StopCw{}, SetPtt{false}}},
        {"the radio transmitting", [&] { app->state.transmitting = true; }, {StopCw{}, SetPtt{false}}},
        {"the keyer idle", [] {}, {StopCw{}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.before();
        sent();
        EXPECT_EQ(ask(rig::StopMorse{}), "");
        EXPECT_EQ(sent(), c.sent);
        EXPECT_FALSE(app->cw.queue.active());
        EXPECT_FALSE(app->state.transmitting);
    }
}

// \wait_morse answers at once when the keyer has nothing, else once it has nothing left, however
// its text ended.
TEST_F(KeyerRequestsTest, WaitMorseIsAnsweredOnceTheKeyerHasNothingLeft) {
    ready_for_cw();
    auto idle = request(kClient, rig::WaitMorse{});
    const auto answered = idle.try_receive();
    ASSERT_TRUE(answered);
    EXPECT_EQ(answered->status, rig::Status::ok);

    struct Case {
        const char* name;
        std::function<void()> end;
    };
    const std::vector<Case> cases = {
        {"sent to the end", [&] { pump(*app, Clock::now() + std::chrono::minutes(1)); }},
        {"a client's \\stop_morse", [&] { request(kOtherClient, rig::StopMorse{}); }},
        {"the operator's STOP", [&] { stop_cw(*app); }},
        {"the operator's space bar", [&] { apply_space_bar(*app, {true, true}); }},
        {"the sender leaving", [&] { clients->send(RigClientGone{kClient}); serve_rig_requests(*app, Clock::now()); }},
        {"the radio refusing it", [&] { deliver(CwRefused{}); pump(*app, Clock::now()); }},
        {"the transmit limit", [&] { deliver(TransmitTimedOut{300}); pump(*app, Clock::now()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto sending = request(kClient, rig::SendMorse{"cq cq cq de f4abc f4abc k"});
        const auto sent_answer = sending.try_receive();
        ASSERT_TRUE(sent_answer);
        ASSERT_EQ(sent_answer->status, rig::Status::ok);
        auto waiting = request(kOtherClient, rig::WaitMorse{});
        pump(*app, Clock::now());
        EXPECT_FALSE(waiting.try_receive()) << "answered while the keyer sends";
        c.end();
        const auto answer = waiting.try_receive();
        ASSERT_TRUE(answer) << "still waiting";
        EXPECT_EQ(answer->status, rig::Status::ok);
        EXPECT_FALSE(app->cw.queue.active());
        end_transmission(*app);
        sent();
    }
}

// A client that leaves takes its text with it: text of its already with the radio stops the
// keyer; text of its still waiting behind another client's is dropped, and the other's goes on.
TEST_F(KeyerRequestsTest, AClientLeavingTakesItsTextWithIt) {
    ready_for_cw();
    ask(rig::SendMorse{"cq cq cq de f4abc f4abc k"});
    EXPECT_EQ(answer_rig_query(*app, kOtherClient, rig::SendMorse{"qrz de f5xyz"}).status, rig::Status::ok);
    EXPECT_EQ(sent(), std::vector<LinkCommand>{SendCw{"CQ CQ CQ DE F4ABC F4ABC K"}});

    clients->send(RigClientGone{kOtherClient});
    serve_rig_requests(*app, Clock::now());
    EXPECT_EQ(sent(), std::vector<LinkCommand>{});
    EXPECT_EQ(app->cw.queue.progress(Clock::now()).left.find("QRZ"), std::string::npos);

    clients->send(RigClientGone{kClient});
    serve_rig_requests(*app, Clock::now());
    EXPECT_EQ(sent(), (std::vector<LinkCommand>{StopCw{}, SetPtt{false}}));
    EXPECT_FALSE(app->cw.queue.active());
}

}  // namespace
