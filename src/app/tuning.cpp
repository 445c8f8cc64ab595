/*
 * Turns steps into frequency changes and into positions in the readout. The wheel goes through
 * tune_by_steps, which lands on the step's grid, while the up and down arrows go through
 * tune_steps, which keeps the offset. Both read the application's current step and hand the result
 * to set_frequency, so a step must be chosen before tuning with it.
 */
#include "app/tuning.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "app/radio_app.hpp"

namespace {

constexpr std::size_t kReadoutDigits = 8;

// Same order and length as kStepLadder: step_name uses a ladder index here.
constexpr const char* kStepNames[] = {"1 Hz", "10 Hz", "100 Hz", "1 kHz", "10 kHz", "100 kHz", "1 MHz"};

std::optional<std::size_t> ladder_index(std::uint64_t step) {
    const auto at = std::find(kStepLadder.begin(), kStepLadder.end(), step);
    if (at == kStepLadder.end()) return std::nullopt;
    return static_cast<std::size_t>(at - kStepLadder.begin());
}

// Saturating conversion: negative or NaN gives 0.
std::size_t saturating_size(double value) {
    // Written as a negation because every comparison with NaN is false, so NaN also returns 0.
    if (!(value > 0.0)) return 0;
    // Converting a double beyond the integer's range is undefined, so it is caught before the
    // cast.
    if (value >= static_cast<double>(std::numeric_limits<std::size_t>::max()))
        return std::numeric_limits<std::size_t>::max();
    return static_cast<std::size_t>(value);
}

std::int64_t signed_steps(std::int64_t count, std::uint64_t step) {
    return count * static_cast<std::int64_t>(step);
}

}  // namespace

const char* step_name(std::uint64_t step) {
    const auto index = ladder_index(step);
    return index ? kStepNames[*index] : "Custom";
}

std::size_t step_digit_position(std::uint64_t step, std::size_t digit_count) {
    // A step of 0 has no logarithm: it saturates to the rightmost digit.
    const std::size_t decade = saturating_size(std::round(std::log10(static_cast<double>(step))));
    return decade < digit_count ? digit_count - 1 - decade : kNoDigit;
}

std::uint64_t step_of_digit(std::size_t index, std::size_t digit_count) {
    std::uint64_t step = 1;
    // Index 4 of 8 multiplies three times and gives 1 000, the inverse of step_digit_position.
    for (std::size_t i = index; i + 1 < digit_count; ++i) step *= 10;
    return step;
}

bool dot_before(std::size_t index, std::size_t digit_count) {
    return index + 3 == digit_count || index + 6 == digit_count;
}

std::string readout_digits(std::uint64_t hz) {
    std::string digits = std::to_string(hz);
    if (digits.size() < kReadoutDigits) digits.insert(0, kReadoutDigits - digits.size(), '0');
    return digits;
}

std::string dotted_frequency(std::uint64_t hz) {
    const std::string digits = readout_digits(hz);
    std::string text;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (dot_before(i, digits.size())) text += '.';
        text += digits[i];
    }
    return text + " MHz";
}

void tune_steps(RadioApp& app, std::int64_t steps) {
    if (steps == 0) return;
    // Signed arithmetic lets a step down past zero come out negative instead of wrapping.
    app.set_frequency(static_cast<std::int64_t>(app.state.frequency) + signed_steps(steps, app.vfo_step));
}

void tune_by_steps(RadioApp& app, std::int64_t steps) {
    // A step of 0 would divide by zero below.
    if (steps == 0 || app.vfo_step == 0) return;
    const auto step = static_cast<std::int64_t>(app.vfo_step);
    const auto frequency = static_cast<std::int64_t>(app.state.frequency);
    // The grid line below (going up) or above (going down) counts as the step already taken.
    std::int64_t line = frequency / step * step;
    if (steps < 0 && line != frequency) line += step;
    app.set_frequency(line + signed_steps(steps, app.vfo_step));
}

void apply_tuning_keys(RadioApp& app, const TuningKeys& keys) {
    if (!keys.over_vfo_card) return;
    // The wheel comes before the focus check, so it tunes even while a text field holds the
    // keyboard, and it uses the step as it was before the arrows change it.
    tune_by_steps(app, keys.wheel_steps);

    if (keys.keyboard_focused) return;
    // Both arrows judge the step found before either moved it, so the right arrow wins a tie.
    if (const auto k = ladder_index(app.vfo_step)) {
        if (keys.left && *k + 1 < kStepLadder.size()) app.vfo_step = kStepLadder[*k + 1];
        if (keys.right && *k > 0) app.vfo_step = kStepLadder[*k - 1];
    }
    // Up and down come after left and right, so pressed together they move by the new step.
    if (keys.up) tune_steps(app, 1);
    if (keys.down) tune_steps(app, -1);
}

bool step_digit_dim(bool vfo_hovered, double seconds) {
    // Even quarter seconds are dim: 0 to 0.25 s dim, 0.25 to 0.5 s lit, two blinks a second.
    return vfo_hovered && saturating_size(std::floor(seconds * 4.0)) % 2 == 0;
}
