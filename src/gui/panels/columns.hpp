#pragma once
#include "app/frame_updates.hpp"

class RadioApp;
// The contents of the three central columns, each `width` wide.
void draw_vfo_column(RadioApp& app, float width);
void draw_reception_column(RadioApp& app, float width);
void draw_station_column(RadioApp& app, float width, UtcTime utc);
