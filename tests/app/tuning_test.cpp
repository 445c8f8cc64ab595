// The readout's text and step digit, the knob, the wheel and the arrow keys.
#include "app_fixture.hpp"

#include "app/tuning.hpp"

TEST(ReadoutTextTest, DigitsDotsAndStepNames) {
    struct Case {
        std::uint64_t hz;
        const char* digits;
        const char* dotted;
    };
    // Padded with zeros to eight digits, and the dots count from the right. A ninth digit widens
    // the text, so the index of a digit depends on the length.
    const Case cases[] = {
        {7'100'000, "07100000", "07.100.000 MHz"},
        {74'800'000, "74800000", "74.800.000 MHz"},
        {30'000, "00030000", "00.030.000 MHz"},
        {123'456'789, "123456789", "123.456.789 MHz"},  // only a stored memory goes this high
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hz);
        EXPECT_EQ(readout_digits(c.hz), c.digits);
        EXPECT_EQ(dotted_frequency(c.hz), c.dotted);
    }
}

TEST(ReadoutTextTest, StepDigitAndCaption) {
    struct Case {
        std::uint64_t step;
        std::size_t digit;
        const char* name;
    };
    // The index runs from the left, so it is the number of digits minus 1 minus the rounded
    // logarithm: 2'500 gives 8 - 1 - 3 = 4. For 100'000'000 the result would be -1, left of the
    // readout, hence kNoDigit. The names cover the powers of ten from 1 Hz to 1 MHz, and any other
    // step here is "Custom".
    const Case cases[] = {
        {1, 7, "1 Hz"},        {10, 6, "10 Hz"},         {100, 5, "100 Hz"},  {1'000, 4, "1 kHz"},
        {10'000, 3, "10 kHz"}, {100'000, 2, "100 kHz"},  {1'000'000, 1, "1 MHz"},
        {2'500, 4, "Custom"},  // round(log10 2500) = round(3.398) = 3
        {10'000'000, 0, "Custom"},
        {0, 7, "Custom"},      // no logarithm: saturates to the rightmost digit
        {100'000'000, kNoDigit, "Custom"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        EXPECT_EQ(step_digit_position(c.step, 8), c.digit);
        EXPECT_STREQ(step_name(c.step), c.name);
    }
}

TEST(ReadoutTextTest, EachDigitChoosesItsOwnDecade) {
    // The inverse of the lookup above: ten to the power of digits minus 1 minus index. Index 4 of
    // 8 gives 10^3, and index 0 gives 10^7 in eight digits but 10^8 in nine.
    EXPECT_EQ(step_of_digit(0, 8), 10'000'000u);
    EXPECT_EQ(step_of_digit(4, 8), 1'000u);
    EXPECT_EQ(step_of_digit(7, 8), 1u);
    EXPECT_EQ(step_of_digit(0, 9), 100'000'000u);
}

TEST(ReadoutTextTest, StepDigitBlinksOnlyWhileHovered) {
    // The time is multiplied by 4 and rounded down, so each phase lasts a quarter of a second.
    // Even phases are dim and odd ones bright.
    EXPECT_TRUE(step_digit_dim(true, 0.1));    // floor(0.4) = 0, even
    EXPECT_FALSE(step_digit_dim(true, 0.3));   // floor(1.2) = 1
    EXPECT_TRUE(step_digit_dim(true, 0.5));    // floor(2.0) = 2
    EXPECT_FALSE(step_digit_dim(false, 0.1));  // resting elsewhere: always yellow
}

using StepTuningTest = AppTest;

TEST_F(StepTuningTest, StepsFromTheFrequencyOrOntoTheGrid) {
    struct Case {
        std::uint64_t from, step;
        std::int64_t steps;
        bool onto_grid;
        std::uint64_t expected;
    };
    // Onto the grid, the first step goes to the next multiple in the chosen direction and the
    // others are whole steps: from 14'074'350 by -3 it passes 14'074'000 and 14'073'000 to reach
    // 14'072'000. For a step of 2'500 the next multiple above 14'074'000 is 5'630 x 2'500 =
    // 14'075'000. Off the grid, the steps are simply added and the 350 Hz remain.
    const Case cases[] = {
        {14'074'350, 100, 2, false, 14'074'550},
        {14'074'350, 100, -1, false, 14'074'250},
        {14'074'350, 1'000, 1, true, 14'075'000},   // off the grid: the first step reaches it
        {14'074'350, 1'000, -1, true, 14'074'000},
        {14'074'350, 1'000, -3, true, 14'072'000},
        {14'074'000, 1'000, -1, true, 14'073'000},  // on the grid: a whole step
        {14'074'000, 2'500, 1, true, 14'075'000},   // a custom step has its own grid
        {30'000, 1'000'000, -1, true, 30'000},      // the bottom of the range holds
        {74'800'000, 1'000'000, 1, false, 74'800'000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " by " << c.steps << " x " << c.step);
        RadioApp app(no_ports());
        // Tuned before the step is set, and cast because the call takes a signed frequency.
        app.set_frequency(static_cast<std::int64_t>(c.from));
        app.vfo_step = c.step;
        if (c.onto_grid) tune_by_steps(app, c.steps);
        else tune_steps(app, c.steps);
        EXPECT_EQ(app.state.frequency, c.expected);
    }
}

TEST_F(StepTuningTest, NoStepsOrAStepOfZeroSendNothing) {
    RadioApp app(no_ports());
    attach_link(app);
    tune_steps(app, 0);
    tune_by_steps(app, 0);
    // A step of zero has no grid to divide by, so even three steps have to be ignored.
    app.vfo_step = 0;
    tune_by_steps(app, 3);
    EXPECT_TRUE(sent().empty());
}

class TuningKeysTest : public AppTest {
protected:
    // The app is built and linked before each test, so commands can be read from the start.
    TuningKeysTest() {
        app.emplace(no_ports());
        attach_link(*app);
    }
    std::optional<RadioApp> app;
};

TEST_F(TuningKeysTest, ArrowsWalkTheStepLadderAndStopAtItsEnds) {
    struct Case {
        std::uint64_t step;
        bool left, right;
        std::uint64_t expected;
    };
    // The ladder is the powers of ten from 1 to 1'000'000. Left goes up and right goes down, as
    // the digits of the readout lie. With both pressed, 10 becomes 1. A step off the ladder has no
    // neighbour and stays as it is.
    const Case cases[] = {
        {10, true, false, 100},
        {10, false, true, 1},
        {1, false, true, 1},                    // smallest already
        {1'000'000, true, false, 1'000'000},    // largest already
        {10, true, true, 1},                    // both in one frame: the right arrow wins
        {2'500, true, false, 2'500},            // off the ladder: the arrows leave it alone
        {10'000'000, false, true, 10'000'000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        app->vfo_step = c.step;
        apply_tuning_keys(*app, {.over_vfo_card = true, .left = c.left, .right = c.right});
        EXPECT_EQ(app->vfo_step, c.expected);
    }
    EXPECT_TRUE(sent().empty());  // choosing a step tells the radio nothing
}

TEST_F(TuningKeysTest, UpDownAndWheelTuneByTheStep) {
    // The four calls go from 14'074'000 up one step, up three, down one and down one. Three wheel
    // steps make a single command of 3'000 Hz, not three commands.
    app->vfo_step = 1'000;
    apply_tuning_keys(*app, {.over_vfo_card = true, .up = true});
    apply_tuning_keys(*app, {.over_vfo_card = true, .wheel_steps = 3});
    apply_tuning_keys(*app, {.over_vfo_card = true, .down = true});
    apply_tuning_keys(*app, {.over_vfo_card = true, .wheel_steps = -1});
    EXPECT_EQ(sent(), (std::vector<LinkCommand>{SetFrequency{14'075'000}, SetFrequency{14'078'000},
                                                SetFrequency{14'077'000}, SetFrequency{14'076'000}}));
    // Left then Up in one frame tunes by the new step.
    apply_tuning_keys(*app, {.over_vfo_card = true, .left = true, .up = true});
    // Left raises the step from 1'000 to 10'000 before Up is applied, so 14'076'000 becomes
    // 14'086'000. In the other order the result would be 14'077'000.
    EXPECT_EQ(app->state.frequency, 14'086'000u);
}

TEST_F(TuningKeysTest, AtTheLimitsNothingIsSent) {
    app->vfo_step = 1'000'000;
    app->set_frequency(30'000);
    // Drops the command of the tuning above, so that the check below sees the keys alone.
    sent();
    // Wheel and arrow push the same way in one frame, and both must stop at the limit without
    // repeating its frequency to the radio.
    apply_tuning_keys(*app, {.over_vfo_card = true, .wheel_steps = -1, .down = true});
    EXPECT_EQ(app->state.frequency, 30'000u);
    EXPECT_TRUE(sent().empty());

    app->set_frequency(74'800'000);
    sent();
    apply_tuning_keys(*app, {.over_vfo_card = true, .wheel_steps = 1, .up = true});
    EXPECT_EQ(app->state.frequency, 74'800'000u);
    EXPECT_TRUE(sent().empty());
}

TEST_F(TuningKeysTest, CustomStepOfTenMegahertz) {
    app->vfo_step = 10'000'000;
    apply_tuning_keys(*app, {.over_vfo_card = true, .up = true});
    // The arrow adds the whole step and keeps the remainder. Going onto the grid would have given
    // 20'000'000.
    EXPECT_EQ(app->state.frequency, 24'074'000u);
}

TEST_F(TuningKeysTest, OnlyOverTheVfoCardAndArrowsNotWhileTyping) {
    // The card flag is left out and so is false, which stops the wheel as well as the arrows.
    apply_tuning_keys(*app, {.wheel_steps = 1, .up = true});
    EXPECT_TRUE(sent().empty());

    apply_tuning_keys(*app, {.over_vfo_card = true, .wheel_steps = 1, .left = true, .up = true, .keyboard_focused = true});
    // One step of the initial 10 Hz. Had Left been obeyed, the step would be 100, and Up would
    // have tuned further.
    EXPECT_EQ(sent(), (std::vector<LinkCommand>{SetFrequency{14'074'010}}));  // the wheel still tunes
    EXPECT_EQ(app->vfo_step, 10u);
}
