#pragma once
class RadioApp;
// The nine level sliders. True when the operator asked to close the window.
bool draw_gains_content(RadioApp& app);
