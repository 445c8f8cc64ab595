/*
 * Draws the caption through coloured_text, which restores the previous text colour afterwards.
 */
#include "gui/widgets/section_title.hpp"

#include "gui/widgets/text.hpp"

void section_title(const char* text, ImU32 colour) { coloured_text(text, colour); }
