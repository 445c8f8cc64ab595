#pragma once
// A raised front-panel push-button that sinks and takes a colour while its function is on.
#include <imgui.h>

// Allocates width x height at the layout cursor; true when clicked (on release of the primary
// button). The button changes no state itself; the caller decides what `active` means. As with
// Dear ImGui's own widgets, "##" ends the caption and what follows only makes the id.
bool console_button(const char* text, bool active, ImU32 active_colour, float width, float height);
