#pragma once
// "FILTRES & RÉCEPTION": filter, preamplifier and AGC rows, then the attenuator and tuner.
class RadioApp;

void draw_receive_controls(RadioApp& app);

// Widths of the panel's buttons in a card `available` wide; never narrower than 10 points.
float choice_button_width(float available);
float toggle_button_width(float available);
