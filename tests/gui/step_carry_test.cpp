#include "gui/widgets/step_carry.hpp"

#include <gtest/gtest.h>

#include <limits>

TEST(StepCarryTest, WholeStepsComeOutAndTheRestWaitsForTheNextMovement) {
    struct Move {
        float amount;
        std::int64_t steps;
        float carried;
    };
    // Five points of the knob's drag per step.
    const Move moves[] = {
        {12.0f, 2, 2.0f},
        {3.0f, 1, 0.0f},
        {-7.0f, -1, -2.0f},  // the other way: one step down, two points owed that way
        {1.0f, 0, -1.0f},    // turning back pays off what was carried first
        {0.0f, 0, -1.0f},
        {std::numeric_limits<float>::quiet_NaN(), 0, -1.0f},  // a broken reading changes nothing
    };
    StepCarry carry(5.0f);
    for (const Move& m : moves) {
        SCOPED_TRACE(m.amount);
        EXPECT_EQ(carry.take(m.amount), m.steps);
        EXPECT_FLOAT_EQ(carry.carried(), m.carried);
    }
}

TEST(StepCarryTest, SmallWheelTurnsAddUpToANotch) {
    StepCarry carry(1.0f);
    EXPECT_EQ(carry.take(0.4f), 0);
    EXPECT_EQ(carry.take(0.4f), 0);
    EXPECT_EQ(carry.take(0.4f), 1);
    EXPECT_NEAR(carry.carried(), 0.2f, 1e-6f);
}

TEST(StepCarryTest, AHugeMovementIsBoundedAndLeavesNothingBehind) {
    StepCarry carry(1.0f);
    EXPECT_EQ(carry.take(1e30f), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(carry.carried(), 0.0f);
    EXPECT_EQ(carry.take(-1e30f), std::numeric_limits<std::int32_t>::min());
}
