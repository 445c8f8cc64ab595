#pragma once
// "Manipulateur CW": text typed ahead for the radio's keyer, its eight memories, its speed and
// break-in, and STOP. Esc stops and F1-F8 send the memories while the window has the keyboard.
#include <string>

class RadioApp;

inline constexpr const char* kCwKeyerWindowTitle = "Manipulateur CW";

// `typed` is the text line, kept by the view between frames.
void draw_cw_keyer_content(RadioApp& app, std::string& typed);
