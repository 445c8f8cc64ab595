#pragma once
// The pages of the station column and its probable-stations panel.
#include "app/utc_time.hpp"

class RadioApp;

// Fifteen buttons that tune to a band; the band of the current frequency is lit.
void draw_band_page(RadioApp& app);
// Schedule download, search field and search results.
void draw_schedule_page(RadioApp& app);
// Memories and broadcasts within 2 kHz, with what is on the air at this UTC time.
void draw_probable_stations(RadioApp& app, UtcTime utc);
