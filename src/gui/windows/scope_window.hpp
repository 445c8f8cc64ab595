#pragma once
// The radio's spectrum scope: the latest sweep as a trace over a frequency axis, with the
// operating frequency and its passband marked, the waterfall of the sweeps before it underneath,
// and the span and mode buttons. A click on either tunes the radio there, the wheel by the step.
class RadioApp;

inline constexpr const char* kScopeWindowTitle = "Spectre & Cascade";

void draw_scope_content(RadioApp& app);
