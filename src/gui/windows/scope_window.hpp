#pragma once
// The radio's spectrum scope: the latest sweep as a trace over a frequency axis, with the
// operating frequency and its passband marked, the waterfall of the sweeps before it underneath,
// and the span and mode buttons. A click on either tunes the radio there, the wheel by the step.
#include "gui/widgets/spectrum_trace.hpp"
#include "gui/widgets/step_carry.hpp"
#include "gui/widgets/waterfall.hpp"

class RadioApp;

inline constexpr const char* kScopeWindowTitle = "Spectre & Cascade";

// What a scope window keeps from one frame to the next: the pictures it painted, and the part of
// a wheel notch not turned into a step yet.
struct ScopeView {
    SpectrumTrace trace;
    Waterfall waterfall;
    StepCarry wheel{1.0f};
};

void draw_scope_content(RadioApp& app, ScopeView& view);
