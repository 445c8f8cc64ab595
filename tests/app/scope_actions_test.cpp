// A click on the scope tunes the radio to the step nearest the frequency under the pointer.
#include "app_fixture.hpp"

#include "app/scope_actions.hpp"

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
