#pragma once
#include "app/utc_time.hpp"

class RadioApp;
struct ViewState;
// The three columns below the top bar, in a vertical scroll area, between the two bars.
void draw_central_panel(RadioApp& app, ViewState& view, UtcTime utc, float top, float bottom);
