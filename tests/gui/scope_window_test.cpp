/*
 * Turns the wheel over the scope and checks the tuned frequency. From 7,123,450 with a step of
 * 1,000, two half notches reach 7,124,000, not 7,124,450; three notches down then give 7,121,000.
 */
#include <gtest/gtest.h>

#include "app/scope_actions.hpp"
#include "flat_sweep.hpp"
#include "gui/windows/scope_window.hpp"
#include "gui_fixture.hpp"

using ScopeWindowTest = GuiTest;

TEST_F(ScopeWindowTest, TheWheelOverTheScopeLandsOnTheStepAndHalfNotchesAddUp) {
    app->set_frequency(7'123'450);
    app->vfo_step = 1'000;
    show_scope(*app, true);
    app->scope.take(flat_sweep(7'098'000, 7'148'000));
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
