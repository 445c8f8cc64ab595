#pragma once
// A vertical scroll area as tall as its content, up to `max_height`; taller content scrolls.
// Dear ImGui sizes a child window before its content is known, so the content height measured in
// one frame sizes the area in the next (the toolkit's own per-window storage keeps it).
#include <imgui.h>

class BoundedScrollArea {
public:
    BoundedScrollArea(const char* id, float max_height);
    ~BoundedScrollArea();
    BoundedScrollArea(const BoundedScrollArea&) = delete;
    BoundedScrollArea& operator=(const BoundedScrollArea&) = delete;

private:
    ImGuiID height_key_;
};
