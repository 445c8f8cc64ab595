/*
 * Draws one VFO as a single line in a card, coloured by whether it is active. The labels differ in
 * font and height, so each is placed by hand around a common middle, and the right end is measured
 * back from the card's inner edge. The box changes no radio state itself: it only returns whether
 * its button was pressed, which an active box, having no button, never reports.
 */
#define IMGUI_DEFINE_MATH_OPERATORS
#include "gui/panels/vfo_box.hpp"

#include <imgui_internal.h>

#include <string>

#include "app/tuning.hpp"
#include "database/station_db.hpp"
#include "gui/widgets/card.hpp"
#include "gui/widgets/led_indicator.hpp"
#include "gui/widgets/panel_fonts.hpp"

namespace {

const ImU32 kGrey = IM_COL32(160, 160, 160, 255);
const ImU32 kActiveGreen = IM_COL32(0, 255, 0, 255);

FrameStyle box_style(bool active) {
    return {ImVec2(8.0f, 6.0f), 4.0f, 1.0f, active ? IM_COL32(0, 230, 118, 255) : IM_COL32(45, 45, 50, 255),
            active ? IM_COL32(33, 33, 38, 255) : IM_COL32(18, 18, 22, 255)};
}

// A label in its own font, centred on the line's middle.
void label(ImFont* font, const std::string& text, ImU32 colour, float line_middle) {
    // Measured with the given font, as ImGui::CalcTextSize would use the current one.
    const ImVec2 size = font->CalcTextSizeA(font->FontSize, FLT_MAX, 0.0f, text.c_str());
    // Only y changes, so SameLine spacing still sets x. With the middle at 50, text 14 high starts
    // at 43.
    ImGui::SetCursorScreenPos(ImVec2(ImGui::GetCursorScreenPos().x, line_middle - size.y * 0.5f));
    // Reserves the text's space in the layout; AddText alone draws without moving the cursor, and
    // the next label would land on top.
    ImGui::Dummy(size);
    ImGui::GetWindowDrawList()->AddText(font, font->FontSize, ImGui::GetItemRectMin(), colour, text.c_str());
}

}  // namespace

bool vfo_box(const VfoView& vfo) {
    const FontSet& fonts = panel_fonts();
    const float line_height = ImGui::GetFrameHeight();
    const float width = ImGui::GetContentRegionAvail().x;
    bool select = false;

    Card box(width, box_style(vfo.active));
    const float left = ImGui::GetCursorScreenPos().x;
    const float middle = ImGui::GetCursorScreenPos().y + line_height * 0.5f;
    const float right = left + box.inner_width();
    ImGui::Dummy(ImVec2(0.0f, line_height));  // the line's height, whatever its labels
    ImGui::SameLine(0.0f, 0.0f);

    ImGui::SetCursorScreenPos(ImVec2(left, middle - 6.0f));
    led_indicator(vfo.active);
    ImGui::SameLine(0.0f, 2.0f);
    label(fonts.label, std::string("VFO ") + vfo.letter, vfo.active ? IM_COL32_WHITE : kGrey, middle);
    ImGui::SameLine(0.0f, 6.0f);
    label(fonts.mono, dotted_frequency(vfo.frequency), IM_COL32_WHITE, middle);
    ImGui::SameLine();
    label(fonts.small,
          std::string("[") + StationDb::mode_text(vfo.mode) + " / FIL" + std::to_string(vfo.filter) + "]", kGrey,
          middle);
    ImGui::SameLine();

    // The right end of the line: the state, or the button that changes it.
    if (vfo.active) {
        const char* text = "actif";
        const float text_width = fonts.small->CalcTextSizeA(fonts.small->FontSize, FLT_MAX, 0.0f, text).x;
        ImGui::SetCursorScreenPos(ImVec2(right - text_width, ImGui::GetCursorScreenPos().y));
        label(fonts.small, text, kActiveGreen, middle);
    } else {
        // The part after "##" is not shown but keeps the buttons of the two boxes apart. The width
        // below is therefore measured from "Activer" alone.
        const std::string id = std::string("Activer##vfo_") + vfo.letter;
        const float button_width = ImGui::CalcTextSize("Activer").x + 2.0f * ImGui::GetStyle().FramePadding.x;
        // SmallButton has no vertical frame padding, so half a text line above the middle centres
        // it.
        ImGui::SetCursorScreenPos(ImVec2(right - button_width, middle - ImGui::GetTextLineHeight() * 0.5f));
        select = ImGui::SmallButton(id.c_str());
    }
    // The line ends a line's height below its last item's top, whatever the toolkit's release
    // makes of a line whose items were placed by hand.
    ImGui::SetCursorScreenPos(ImVec2(left, ImGui::GetItemRectMin().y));
    ImGui::Dummy(ImVec2(0.0f, line_height));
    return select;
}
