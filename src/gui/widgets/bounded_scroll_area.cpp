/*
 * Opens a child window in the constructor and closes it in the destructor, carrying the measured
 * content height to the next frame through the parent window's storage.
 */
#include "gui/widgets/bounded_scroll_area.hpp"

#include <imgui_internal.h>

#include <algorithm>

BoundedScrollArea::BoundedScrollArea(const char* id, float max_height) {
    ImGui::PushID(id);
    height_key_ = ImGui::GetID("##content_height");
    ImGui::PopID();
    // No height is stored on the first frame, so the area then takes the full max_height.
    const float content = ImGui::GetStateStorage()->GetFloat(height_key_, max_height);
    ImGui::BeginChild(id, ImVec2(ImGui::GetContentRegionAvail().x, std::min(content, max_height)), false);
}

BoundedScrollArea::~BoundedScrollArea() {
    const ImGuiWindow* area = ImGui::GetCurrentWindow();
    // Where the content ends, counted from its own top, whatever the scroll position.
    const float content = area->DC.CursorMaxPos.y - (area->Pos.y - area->Scroll.y);
    ImGui::EndChild();
    // At least 1, because BeginChild reads a height of 0 as all the room left.
    ImGui::GetStateStorage()->SetFloat(height_key_, std::max(content, 1.0f));
}
