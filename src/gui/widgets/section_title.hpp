#pragma once
// The coloured caption that opens each panel.
#include <imgui.h>

void section_title(const char* text, ImU32 colour);
