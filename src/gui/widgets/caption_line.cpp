/*
 * Draws both texts straight into the window's draw list, then reserves the line as one item of the
 * given width.
 */
#include "gui/widgets/caption_line.hpp"

#include <string>

#include "gui/fonts/display_text.hpp"
#include "gui/widgets/panel_fonts.hpp"

void caption_line(std::string_view caption, std::string_view reading, ImU32 reading_colour, float width) {
    ImFont* font = panel_fonts().button;
    ImDrawList* draw = ImGui::GetWindowDrawList();
    const ImVec2 at = ImGui::GetCursorScreenPos();
    const std::string shown_caption = to_display(caption);
    const std::string shown_reading = to_display(reading);
    // Measured on the converted text, the one drawn, so that the reading ends flush: in a width of
    // 200, a reading 50 wide starts at 150.
    const float reading_width = font->CalcTextSizeA(font->FontSize, FLT_MAX, 0.0f, shown_reading.c_str()).x;
    draw->AddText(font, font->FontSize, at, IM_COL32(220, 220, 220, 255), shown_caption.c_str());
    draw->AddText(font, font->FontSize, ImVec2(at.x + width - reading_width, at.y), reading_colour,
                  shown_reading.c_str());
    ImGui::Dummy(ImVec2(width, font->FontSize));
}
