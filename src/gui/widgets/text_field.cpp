/*
 * Edits a display copy of the value and converts it back with from_display, so the caller's string
 * never holds the display form.
 */
#include "gui/widgets/text_field.hpp"

#include <imgui.h>
#include <imgui_stdlib.h>

#include "gui/fonts/display_text.hpp"

bool text_field(const char* label, std::string& value) {
    std::string shown = to_display(value);
    if (!ImGui::InputText(label, &shown)) return false;
    value = from_display(shown);
    return true;
}

bool text_field_with_enter(const char* label, const char* hint, std::string& value) {
    std::string shown = to_display(value);
    const bool entered = ImGui::InputTextWithHint(label, hint, &shown, ImGuiInputTextFlags_EnterReturnsTrue);
    // With this flag the return value reports Enter, not edits, so the text is copied back on
    // every call.
    value = from_display(shown);
    return entered;
}
