#pragma once
// Labels through the display mapping, so every character of the operator's texts is drawn.
#include <imgui.h>

#include <string>
#include <string_view>

void text(std::string_view utf8);
void coloured_text(std::string_view utf8, ImU32 colour);
void wrapped_text(std::string_view utf8);
// Stock button whose label may hold any character.
bool text_button(std::string_view label);
// A tooltip for the item just drawn, while the pointer rests on it.
void tooltip_on_hover(std::string_view tip);
