/*
 * Draws a small button with a tooltip; the id after "##" tells apart buttons sharing the same
 * label.
 */
#include "gui/widgets/info_button.hpp"

#include <imgui.h>

#include <string>


bool info_button(const char* id) {
    const std::string label = std::string("ℹ##") + id;
    const bool clicked = ImGui::SmallButton(label.c_str());
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", "Rechercher la station sur Google");
    return clicked;
}
