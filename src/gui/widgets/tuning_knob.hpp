#pragma once
// The drawn rotary knob, 120 x 100 points. Dragging it right or up turns it clockwise.

// Draws the knob with its dimple at `angle` (radians, screen coordinates) and returns this
// frame's drag distance in points (right minus down), 0 when it is not being dragged.
float tuning_knob(float angle);

inline constexpr const char* kTuningKnobId = "##tuning_knob";
