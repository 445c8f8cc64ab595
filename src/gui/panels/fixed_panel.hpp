#pragma once
// A borderless, square, unmovable area of the main window: the two bars and the central panel.
#include <imgui.h>

void begin_fixed_panel(const char* id, ImVec2 position, ImVec2 size, ImVec2 padding, ImU32 fill,
                       ImGuiWindowFlags extra_flags = 0);
void end_fixed_panel();
