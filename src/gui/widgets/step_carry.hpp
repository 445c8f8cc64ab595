#pragma once
// Whole tuning steps out of a continuous movement (a drag in points, wheel notches): what is left
// of a step is carried to the next movement, so a touchpad's small turns add up instead of
// vanishing, and a turn back first pays off what was carried.
#include <cstdint>

class StepCarry {
public:
    explicit StepCarry(float per_step) : per_step_(per_step) {}

    // Adds `amount` (positive: up) and returns the whole steps it completes.
    std::int64_t take(float amount);
    float carried() const { return carried_; }

private:
    float per_step_;
    float carried_ = 0.0f;
};
