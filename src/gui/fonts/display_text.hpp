#pragma once
// Dear ImGui is built here with 16-bit characters: anything above U+FFFF would turn into U+FFFD
// on its way through a label or a text field. Such characters are therefore carried through the
// user interface as private-use stand-ins (U+E000...), with glyphs of their own in the font atlas,
// and turned back into the real characters wherever text leaves the interface.
#include <string>
#include <string_view>
#include <vector>

using ImWchar16 = unsigned short;

// Text as handed to Dear ImGui: characters above U+FFFF and literal private-use characters are
// replaced by their stand-ins, so the mapping can always be undone.
std::string to_display(std::string_view text);
// The operator's text back from its display form.
std::string from_display(std::string_view display);

// The stand-in of a character (assigned on first use, stable for the run).
ImWchar16 stand_in_for(char32_t c);

// Emoji the interface shows, which get glyphs of their own in every font.
const std::vector<char32_t>& drawn_emoji();
// The code point a drawn emoji has inside Dear ImGui (itself when it fits 16 bits).
ImWchar16 display_code_point(char32_t c);
