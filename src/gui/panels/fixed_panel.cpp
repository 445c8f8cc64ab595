/*
 * Opens an ImGui window pinned to the given place and size on each call; the caller draws its
 * contents, then must call end_fixed_panel.
 */
#include "gui/panels/fixed_panel.hpp"

void begin_fixed_panel(const char* id, ImVec2 position, ImVec2 size, ImVec2 padding, ImU32 fill,
                       ImGuiWindowFlags extra_flags) {
    ImGui::SetNextWindowPos(position);
    ImGui::SetNextWindowSize(size);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, padding);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 0.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
    ImGui::PushStyleColor(ImGuiCol_WindowBg, fill);
    // Behind every floating window, whatever the operator clicks.
    ImGui::Begin(id, nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                     ImGuiWindowFlags_NoBringToFrontOnFocus | extra_flags);
    // Begin has already taken these styles, so popping them here keeps them from the contents. The
    // count must match the three variables pushed above.
    ImGui::PopStyleColor();
    ImGui::PopStyleVar(3);
}

void end_fixed_panel() { ImGui::End(); }
