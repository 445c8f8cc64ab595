#pragma once
// Tuning steps, the readout's text, and what the knob, the wheel and the arrow keys do to the
// frequency. Pure state changes: the interface only reports what the operator did.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

class RadioApp;

// The named steps, smallest first; the left and right arrow keys walk this ladder.
inline constexpr std::array<std::uint64_t, 7> kStepLadder = {1, 10, 100, 1'000, 10'000, 100'000, 1'000'000};

// "1 Hz" ... "1 MHz" for a ladder step, "Custom" for any other.
const char* step_name(std::uint64_t step);
// The frequency in hertz, zero-padded to eight digits: 07100000. A frequency of 100 MHz or more
// (only a stored memory can hold one) keeps all its digits.
std::string readout_digits(std::uint64_t hz);
// The same with a dot before the thousands and the millions and the unit: "07.100.000 MHz".
std::string dotted_frequency(std::uint64_t hz);
// Where the readout puts a dot: before the digit at this index.
bool dot_before(std::size_t index, std::size_t digit_count);

inline constexpr std::size_t kNoDigit = static_cast<std::size_t>(-1);
// Index among `digit_count` readout digits of the digit a step moves (0 = leftmost), counted from
// the right by round(log10(step)); kNoDigit when the step is wider than the readout.
std::size_t step_digit_position(std::uint64_t step, std::size_t digit_count);
// The step chosen by a click on readout digit `index`: that digit's own decade.
std::uint64_t step_of_digit(std::size_t index, std::size_t digit_count);

// Tunes `steps` steps up (negative: down) from the frequency as it is: the knob and the arrows.
void tune_steps(RadioApp& app, std::int64_t steps);
// Tunes `steps` steps up or down onto the step's grid: the wheel, on the VFO card and on the scope.
// Off the grid, the first step goes to the nearest grid line that way: 7 100 003 Hz with a 1 kHz
// step goes to 7 101 000 Hz one step up, to 7 100 000 Hz one step down.
void tune_by_steps(RadioApp& app, std::int64_t steps);

// What the operator did in one frame with the wheel and the arrow keys.
struct TuningKeys {
    bool over_vfo_card = false;  // nothing tunes unless the pointer rests on the VFO card
    std::int64_t wheel_steps = 0;  // whole wheel notches; away from the operator is positive
    bool left = false, right = false, up = false, down = false;  // pressed (or repeated) this frame
    bool keyboard_focused = false;  // a text field holds the keyboard: the arrows are its own
};
void apply_tuning_keys(RadioApp& app, const TuningKeys& keys);

// Whether the step digit is in its dim quarter-second: it blinks only while the pointer rests on
// the VFO card. `seconds` is the interface's clock.
bool step_digit_dim(bool vfo_hovered, double seconds);
