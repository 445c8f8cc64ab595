#pragma once
// The keyboard and the wheel, read after the layout so that they see where the pointer was in
// this frame: the space bar keys the transmitter, the wheel and the arrows tune over the VFO card.
class RadioApp;
struct ViewState;

void handle_operator_keys(RadioApp& app, ViewState& view);
