#pragma once
// What the scope window's controls do: each changes the application at once and tells the radio
// while a link is up. Only the sweeps' output to us is ours to switch; the radio's own scope
// settings change only when the operator picks a span or a mode here.
#include <cstdint>

class RadioApp;

// Shows or hides the scope; the radio sends its sweeps only while it is shown.
void show_scope(RadioApp& app, bool open);
void select_scope_span(RadioApp& app, std::uint32_t half_span_hz);
void set_scope_fixed(RadioApp& app, bool fixed);
void select_scope_speed(RadioApp& app, std::uint8_t speed);
// A click on the scope at `hz`: the radio tuned there, to the nearest multiple of the step.
void tune_from_scope(RadioApp& app, std::int64_t hz);
