#include <gtest/gtest.h>

#include "app/scope_actions.hpp"
#include "gui/windows/scope_window.hpp"
#include "gui_fixture.hpp"

namespace {

// A quiet sweep of 7.098 to 7.148 MHz.
ScopeSweep quiet_sweep() {
    ScopeSweep sweep;
    sweep.low_hz = 7'098'000;
    sweep.high_hz = 7'148'000;
    sweep.points.assign(kScopePoints, 20);
    return sweep;
}

}  // namespace

using ScopeWindowTest = GuiTest;

TEST_F(ScopeWindowTest, TheWheelOverTheScopeLandsOnTheStepAndHalfNotchesAddUp) {
    app->set_frequency(7'123'450);
    app->vfo_step = 1'000;
    show_scope(*app, true);
    app->scope.take(quiet_sweep());
    ui->frames(2);
    const auto surface = ui->locate(kScopeWindowTitle, "##scope_surface");
    ASSERT_TRUE(surface);
    ui->move_to(*surface);
    ui->wheel(0.5f);
    EXPECT_EQ(app->state.frequency, 7'123'450u);
    ui->wheel(0.5f);
    EXPECT_EQ(app->state.frequency, 7'124'000u);
    ui->wheel(-3.0f);
    EXPECT_EQ(app->state.frequency, 7'121'000u);
}
