/*
 * Each helper converts its text with to_display before Dear ImGui sees it, and the styled ones
 * wrap text in a matching push and pop.
 */
#include "gui/widgets/text.hpp"

#include "gui/fonts/display_text.hpp"

void text(std::string_view utf8) {
    const std::string shown = to_display(utf8);
    ImGui::TextUnformatted(shown.data(), shown.data() + shown.size());
}

void coloured_text(std::string_view utf8, ImU32 colour) {
    ImGui::PushStyleColor(ImGuiCol_Text, colour);
    text(utf8);
    ImGui::PopStyleColor();
}

void wrapped_text(std::string_view utf8) {
    ImGui::PushTextWrapPos(0.0f);
    text(utf8);
    ImGui::PopTextWrapPos();
}

bool text_button(std::string_view label) { return ImGui::Button(to_display(label).c_str()); }

void tooltip_on_hover(std::string_view tip) {
    // The "%s" keeps a percent sign in the tip from being read as a format.
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", to_display(tip).c_str());
}
