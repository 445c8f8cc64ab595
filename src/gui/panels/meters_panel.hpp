#pragma once
// "MÉTROLOGIE": the S-meter while receiving, the four transmit meters while transmitting.
struct RadioState;

void draw_meters_panel(const RadioState& state);
