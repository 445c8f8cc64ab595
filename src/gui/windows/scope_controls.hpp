#pragma once
// The scope window's row of buttons: the spans shown around the dial, centred on it or fixed,
// and the sweep speed; each lit while it is the radio's.
#include <optional>

class RadioApp;
struct ScopeSweep;

// The latest `sweep` tells the span and the mode; none yet, the span is unknown.
void draw_scope_controls(RadioApp& app, const std::optional<ScopeSweep>& sweep);
