#pragma once
// The button rows of the VFO column and the transmit row below it.
class RadioApp;

// "LSB" "USB" "CW" / "AM" "FM" "DATA (D)".
void draw_mode_rows(RadioApp& app);
// "A / B" "A = B" "SPLIT".
void draw_vfo_row(RadioApp& app);
// Push-to-talk ("TX ACTIF" / "RX ACTIF") and the space-bar latch ("LOCK").
void draw_transmit_row(RadioApp& app);
