/*
 * Measures the caption in its to_display form and centres the next item by that width, so
 * section_title must follow at once.
 */
#include "gui/panels/panel_title.hpp"

#include <imgui.h>

#include "gui/fonts/display_text.hpp"
#include "gui/widgets/layout.hpp"
#include "gui/widgets/section_title.hpp"

void panel_title(const char* text) {
    centre_next_item(ImGui::CalcTextSize(to_display(text).c_str()).x);
    section_title(text, IM_COL32(100, 200, 255, 255));
}
