#pragma once
// The drawn rotary knob, 120 x 100 points. Dragging it right or up turns it clockwise and tunes
// up, one step per 5 points of drag.
#include <cstdint>

#include "gui/widgets/step_carry.hpp"

struct TuningKnob {
    float angle = 0.0f;  // of the dimple, radians, screen coordinates
    StepCarry drag{5.0f};
};

// Draws the knob and returns the whole steps this frame's drag completed (negative: down).
std::int64_t tuning_knob(TuningKnob& knob);

inline constexpr const char* kTuningKnobId = "##tuning_knob";
