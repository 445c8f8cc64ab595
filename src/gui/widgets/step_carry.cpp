#include "gui/widgets/step_carry.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

std::int64_t StepCarry::take(float amount) {
    if (!std::isfinite(amount) || amount == 0.0f) return 0;
    carried_ += amount;
    // A movement past the tunable range in one go is as good as any other: keep within int32.
    const double whole = std::clamp(std::trunc(static_cast<double>(carried_) / per_step_),
                                    static_cast<double>(std::numeric_limits<std::int32_t>::min()),
                                    static_cast<double>(std::numeric_limits<std::int32_t>::max()));
    carried_ -= static_cast<float>(whole) * per_step_;
    if (std::fabs(carried_) >= per_step_) carried_ = 0.0f;  // what the clamp left over is dropped
    return static_cast<std::int64_t>(whole);
}
