#pragma once
// The fonts the widgets draw with, set once when the atlas is built.
#include "gui/fonts/font_set.hpp"

const FontSet& panel_fonts();
void set_panel_fonts(const FontSet& fonts);
