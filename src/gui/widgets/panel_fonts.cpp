/*
 * Holds the single process-wide FontSet, handed out by reference and replaced by assignment.
 */
#include "gui/widgets/panel_fonts.hpp"

namespace {
FontSet g_fonts;
}

const FontSet& panel_fonts() { return g_fonts; }
void set_panel_fonts(const FontSet& fonts) { g_fonts = fonts; }
