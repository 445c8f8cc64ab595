// Network clients' requests carried out on the application: the VFO not in use reached without
// selecting it where the radio can, else as the operator would; the S-meter read on the panel's scale.
#include "app_fixture.hpp"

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

}  // namespace
