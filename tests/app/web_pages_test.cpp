// Browser pages seen from the application: their actions as the window's controls, the state each
// is sent as changes, the sweeps to the pages that show the scope, and the transmission a page
// keyed, which ends when the page goes or falls silent.
#include "app_fixture.hpp"

#include "app/operator_actions.hpp"
#include "app/scope_actions.hpp"
#include "app/web_pages.hpp"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

class WebPagesTest : public AppTest {
protected:
    // The test holds the sending end in place of the web server, and the app reads the other end
    // when it is served.
    WebPagesTest() {
        auto [tx, rx] = make_channel<WebMessage>();
        to_app_.emplace(std::move(tx));
        app.web.messages = std::move(rx);
    }

    // A page connects; its outbox is returned to read what it is sent.
    std::shared_ptr<PageOutbox> open_page(WebPageId page) {
        // The outbox is shared: the app fills it and the test reads it. Serving here means that
        // the page is known, and its first batch waiting, when the call returns.
        auto outbox = std::make_shared<PageOutbox>();
        to_app_->send(WebPageCame{page, outbox});
        serve();
        return outbox;
    }
    void act(WebPageId page, page::Action action) {
        to_app_->send(WebPageAction{page, std::move(action)});
        serve();
    }
    void close_page(WebPageId page) {
        to_app_->send(WebPageGone{page});
        serve();
    }
    // Time is simulated: now_ moves on by the given amount and stays there, so the delays of
    // successive calls add up without any real waiting. With no argument, the app is served again
    // at the same moment.
    WebPagesServed serve(Clock::duration later = {}) { return serve_web_pages(app, now_ += later); }
    // Takes what is waiting without blocking, and what was taken is gone, so each batch holds what
    // came since the last one.
    static PageOutbox::Batch taken(PageOutbox& outbox) { return outbox.take(0ms); }

    RadioApp app{no_ports()};
    std::optional<Sender<WebMessage>> to_app_;
    Clock::time_point now_ = Clock::now();
};

TEST_F(WebPagesTest, ANewPageIsSentEverythingThenOnlyWhatChanged) {
    auto outbox = open_page(1);
    const PageOutbox::Batch first = taken(*outbox);
    EXPECT_EQ(first.values, page_state(app, 1));
    EXPECT_EQ(first.values.at("frequency"), WebValue{std::int64_t{14'074'000}});
    EXPECT_EQ(first.values.at("txOwner"), WebValue{std::string("none")});

    app.set_frequency(7'074'000);
    serve();
    // One entry alone proves that the page is sent differences: the full state would also hold
    // txOwner and the rest.
    const WebValues expected = {{"frequency", std::int64_t{7'074'000}}};
    EXPECT_EQ(taken(*outbox).values, expected);
    serve();
    EXPECT_TRUE(taken(*outbox).values.empty());
}

// Each page is told who holds the transmission from where it stands.
TEST_F(WebPagesTest, TheOwnerIsNamedAsEachPageSeesIt) {
    attach_link(app);
    open_page(1);
    open_page(2);
    struct Case {
        std::optional<TransmitOwner> owner;
        const char* seen_by_1;
        const char* seen_by_2;
    };
    // The last owner is page 1, given by the second member with no network client in the first. It
    // reads "this" to page 1 itself and "page" to page 2, while the other owners look the same
    // from both.
    const Case cases[] = {
        {std::nullopt, "none", "none"},
        {kOperatorAtWindow, "window", "window"},
        {TransmitOwner{RigClientId{7}}, "network", "network"},
        {TransmitOwner{std::nullopt, WebPageId{1}}, "this", "page"},
    };
    for (const Case& c : cases) {
        // The previous case's transmission has to end first, as a new owner would otherwise meet
        // one already running.
        end_transmission(app);
        if (c.owner) start_transmission(app, *c.owner);
        EXPECT_EQ(page_state(app, 1).at("txOwner"), WebValue{std::string(c.seen_by_1)});
        EXPECT_EQ(page_state(app, 2).at("txOwner"), WebValue{std::string(c.seen_by_2)});
    }
}

TEST_F(WebPagesTest, ControlsActAsTheWindowsDo) {
    attach_link(app);
    app.last_local_change -= 5s;
    open_page(1);
    act(1, page::Tune{7'100'000});
    // The first number becomes the app's step and the second counts the steps, so 7'100'000 goes
    // to 7'101'000. A count of zero changes the step alone.
    act(1, page::TuneSteps{1'000, 1});
    EXPECT_EQ(app.state.frequency, 7'101'000u);
    EXPECT_EQ(app.vfo_step, 1'000u);
    act(1, page::TuneSteps{100, 0});  // a digit's decade chosen, nothing tuned
    EXPECT_EQ(app.vfo_step, 100u);
    // The whole action is refused: neither the step nor the frequency changes, and no command
    // appears in the list below.
    act(1, page::TuneSteps{300, 1});  // not a step of the ladder
    EXPECT_EQ(app.vfo_step, 100u);
    EXPECT_EQ(app.state.frequency, 7'101'000u);
    act(1, page::SelectMode{Mode::cw});
    act(1, page::Filter{2});
    act(1, page::Split{true});
    act(1, page::Split{true});  // already on: nothing more
    // Choosing a mode and choosing a filter each send the mode together with the filter, followed
    // by the data mode. The second Split adds nothing, so a single SetSplit closes the list.
    EXPECT_EQ(sent(), (std::vector<LinkCommand>{SetFrequency{7'100'000}, SetFrequency{7'101'000}, SetMode{Mode::cw, 1},
                                                SetDataMode{false}, SetMode{Mode::cw, 2}, SetDataMode{false},
                                                SetSplit{true}}));
}

TEST_F(WebPagesTest, APageKeysOnlyAConnectedRadioThatIsNotAlreadyTransmitting) {
    auto outbox = open_page(1);
    // Drops the first full batch, so that what is read later comes from the actions.
    taken(*outbox);
    act(1, page::Ptt{true});
    EXPECT_FALSE(app.state.transmitting);
    EXPECT_EQ(taken(*outbox).notices, (std::vector<std::string>{"Émission refusée : le transceiver n'est pas connecté"}));

    attach_link(app);
    start_transmission(app, kOperatorAtWindow);
    act(1, page::Ptt{true});
    // The refused page does not take over the transmission, and it learns why from a notice in its
    // own outbox.
    EXPECT_EQ(app.transmission.owner, kOperatorAtWindow);
    EXPECT_EQ(taken(*outbox).notices, (std::vector<std::string>{"Émission refusée : le transceiver émet déjà"}));
    // Any page may end any transmission, as the window's button does.
    act(1, page::Ptt{false});
    EXPECT_FALSE(app.state.transmitting);
    act(1, page::Ptt{true});
    EXPECT_EQ(app.transmission.owner, (TransmitOwner{std::nullopt, WebPageId{1}}));
}

// However the page is lost, its transmission ends with receive on the wire; another page's or the
// window's does not.
TEST_F(WebPagesTest, ThePagesTransmissionEndsWhenItGoesOrFallsSilent) {
    attach_link(app);
    open_page(1);
    open_page(2);
    act(1, page::Ptt{true});
    sent();

    act(1, page::Heartbeat{});
    // 1.9 s is just inside the limit of 2 s. The heartbeat sent next starts the count again,
    // otherwise the page would fall silent 100 ms later.
    serve(1900ms);
    EXPECT_TRUE(app.state.transmitting) << "a heartbeat keeps it going";
    act(1, page::Heartbeat{});
    const auto wait = until_page_silence(app, now_);
    ASSERT_TRUE(wait);
    // The wait should be the full 2 s after that heartbeat. The check allows a millisecond on
    // either side.
    EXPECT_GT(*wait, 1999ms);
    EXPECT_LE(*wait, 2001ms);
    close_page(2);
    EXPECT_TRUE(app.state.transmitting) << "another page's leaving";
    // Just past the limit, and this is the page that keyed, so receive is sent and the status says
    // why.
    serve(2001ms);
    EXPECT_FALSE(app.state.transmitting);
    EXPECT_EQ(sent(), (std::vector<LinkCommand>{SetPtt{false}}));
    EXPECT_EQ(app.status_text, "Émission coupée : la page du navigateur ne répond plus");

    // The silent page was not removed: it can act again, and here it keys once more to test the
    // other way of being lost.
    act(1, page::Ptt{true});
    sent();
    close_page(1);
    EXPECT_FALSE(app.state.transmitting);
    EXPECT_EQ(sent(), (std::vector<LinkCommand>{SetPtt{false}}));
    EXPECT_EQ(app.status_text, "Émission coupée : la page du navigateur qui l'avait commandée s'est fermée");

    open_page(3);
    start_transmission(app, kOperatorAtWindow);
    close_page(3);
    // Far longer than the silence limit, which has no bearing on a transmission that no page owns.
    serve(10s);
    EXPECT_TRUE(app.state.transmitting) << "the window's own transmission";
}

TEST_F(WebPagesTest, SweepsFlowWhileAPageOrTheWindowShowsTheScope) {
    attach_link(app);
    auto outbox = open_page(1);
    act(1, page::Scope{true});
    // The first watcher turns the output on and asks the radio for the state of its scope.
    EXPECT_EQ(sent(), (std::vector<LinkCommand>{SetScopeOutput{true}, ReadScopeOn{}}));

    ScopeSweep sweep;
    sweep.low_hz = 7'000'000;
    sweep.high_hz = 7'100'000;
    sweep.points.assign(kScopePoints, 20);
    take_scope_sweep(app, sweep, now_);
    // A second sweep before the page is served replaces the first. The points go from 20 to 90 so
    // that the frame tells which one was sent.
    sweep.points.assign(kScopePoints, 90);
    take_scope_sweep(app, sweep, now_);
    serve();
    const auto frame = taken(*outbox).sweep;
    ASSERT_TRUE(frame);
    // Ten bytes come before the points, one byte for each, so the last byte is the last point.
    EXPECT_EQ(frame->size(), 10 + kScopePoints);
    EXPECT_EQ(frame->back(), 90) << "only the latest";
    serve();
    EXPECT_FALSE(taken(*outbox).sweep) << "never the same sweep twice";

    // The window joins while the page is watching, so the output is already on. The empty queue
    // checked below covers both this call and the page's leaving.
    show_scope(app, true);
    act(1, page::Scope{false});
    EXPECT_TRUE(sent().empty()) << "the window still shows it";
    show_scope(app, false);
    EXPECT_EQ(sent(), (std::vector<LinkCommand>{SetScopeOutput{false}}));
    act(1, page::Scope{true});
    sent();
    // A page that closes while showing the scope counts as one that stopped, so the output does
    // not stay on with nobody watching.
    close_page(1);
    EXPECT_EQ(sent(), (std::vector<LinkCommand>{SetScopeOutput{false}})) << "the last watcher went";
}

// While the page's scope streams, a meter reading alone waits for the next sweep and goes with it,
// or alone once it has waited long enough; any other change goes at once.
TEST_F(WebPagesTest, MeterReadingsRideWithTheNextSweepWhileTheScopeStreams) {
    attach_link(app);
    auto outbox = open_page(1);
    act(1, page::Scope{true});
    ScopeSweep sweep;
    sweep.low_hz = 7'000'000;
    sweep.high_hz = 7'100'000;
    sweep.points.assign(kScopePoints, 20);
    // A sweep has to arrive first, because the scope counts as streaming only while sweeps keep
    // coming.
    take_scope_sweep(app, sweep, now_);
    serve();
    taken(*outbox);

    app.state.s_meter = 120;
    serve(10ms);
    EXPECT_TRUE(taken(*outbox).values.empty()) << "the reading waits for the sweep";
    ASSERT_TRUE(until_held_meters_go(app, now_));
    // The full wait is still ahead: it is counted from the turn that first saw the new reading,
    // not from the last sweep.
    EXPECT_EQ(*until_held_meters_go(app, now_), kMeterWaitForSweep);
    // The argument also moves the clock on by 40 ms, so the turn that follows runs at the moment
    // of the sweep and sends both together.
    take_scope_sweep(app, sweep, now_ += 40ms);
    serve();
    PageOutbox::Batch batch = taken(*outbox);
    EXPECT_EQ(batch.values, (WebValues{{"sMeter", std::int64_t{120}}}));
    EXPECT_TRUE(batch.sweep) << "both in one turn of the sender";
    EXPECT_FALSE(until_held_meters_go(app, now_));

    app.state.s_meter = 60;
    // The first turn notices the reading and holds it. The second comes a full wait later with no
    // sweep, so the reading goes alone.
    serve(10ms);
    serve(kMeterWaitForSweep);
    EXPECT_EQ(taken(*outbox).values, (WebValues{{"sMeter", std::int64_t{60}}})) << "the sweep came too late";

    app.state.s_meter = 30;
    app.set_frequency(7'050'000);
    serve(10ms);
    // The meter and the frequency: once a batch has to go anyway, the reading goes with it.
    EXPECT_EQ(taken(*outbox).values.size(), 2u) << "with another change, at once";

    // A gap this long without a sweep ends the streaming, so the next reading leaves in the turn
    // that sees it.
    serve(kSweepGap);
    app.state.s_meter = 10;
    serve();
    EXPECT_EQ(taken(*outbox).values, (WebValues{{"sMeter", std::int64_t{10}}})) << "the sweeps stopped";
}

}  // namespace
