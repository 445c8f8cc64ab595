#pragma once
#include "app/utc_time.hpp"

class RadioApp;
struct ViewState;
// The contents of the three central columns, each `width` wide.
void draw_vfo_column(RadioApp& app, ViewState& view, float width);
void draw_reception_column(RadioApp& app, ViewState& view, float width);
void draw_station_column(RadioApp& app, ViewState& view, float width, UtcTime utc);
