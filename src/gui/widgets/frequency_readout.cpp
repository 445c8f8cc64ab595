/*
 * Lays out the frequency as a row of separate ImGui items, one for each digit and dot, inside a
 * Card, with the unit after it and the step caption below. The row is measured first, to size the
 * box and centre the content, then drawn glyph by glyph. A click on a digit is turned into a step
 * and returned; the caller has to apply it, since nothing is stored here.
 */
#define IMGUI_DEFINE_MATH_OPERATORS
#include "gui/widgets/frequency_readout.hpp"

#include <imgui_internal.h>

#include <string>

#include "app/tuning.hpp"
#include "gui/widgets/card.hpp"
#include "gui/widgets/panel_fonts.hpp"

namespace {

const FrameStyle kReadoutStyle{ImVec2(14.0f, 18.0f), 6.0f, 3.0f, IM_COL32(40, 40, 45, 255),
                                   IM_COL32(5, 12, 8, 255)};
constexpr float kDigitSpacing = 1.0f;
constexpr const char* kUnit = " MHz";
const ImU32 kDigitGreen = IM_COL32(120, 255, 180, 255);
const ImU32 kStepYellow = IM_COL32(255, 235, 59, 255);
const ImU32 kStepDim = IM_COL32(30, 45, 35, 255);
const ImU32 kUnitGreen = IM_COL32(80, 180, 120, 255);

ImVec2 text_size(ImFont* font, const char* begin, const char* end = nullptr) {
    return font->CalcTextSizeA(font->FontSize, FLT_MAX, 0.0f, begin, end);
}

// Width of the digit row: digits and dots one point apart, then the unit.
float digit_row_width(const std::string& digits) {
    // Must add up the same advances as glyph() makes, or the row would sit off centre. The spacing
    // after the last digit counts too, because glyph() leaves it before the unit.
    ImFont* font = panel_fonts().readout;
    float width = 0.0f;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (dot_before(i, digits.size())) width += text_size(font, ".").x + kDigitSpacing;
        width += text_size(font, &digits[i], &digits[i] + 1).x + kDigitSpacing;
    }
    return width + text_size(panel_fonts().readout_unit, kUnit).x;
}

std::string caption_of(std::uint64_t step) { return std::string("TUNING STEP: ") + step_name(step); }

// One glyph of the row as its own item; with an id it senses clicks. True when clicked.
bool glyph(const char* text, ImU32 colour, const char* id = nullptr) {
    ImFont* font = panel_fonts().readout;
    const ImVec2 size = text_size(font, text);
    bool clicked = false;
    if (id) {
        clicked = ImGui::InvisibleButton(id, size);
        if (ImGui::IsItemHovered()) ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
    } else {
        ImGui::Dummy(size);
    }
    ImGui::GetWindowDrawList()->AddText(font, font->FontSize, ImGui::GetItemRectMin(), colour, text);
    // Keeps the next item on this row; the unit is placed without such a call and so ends the row.
    ImGui::SameLine(0.0f, kDigitSpacing);
    return clicked;
}

}  // namespace

// Built from the position and not the character, since a row such as 07100000 repeats its digits
// and their ids would clash.
std::string readout_digit_id(std::size_t index) { return "##digit" + std::to_string(index); }

float frequency_readout_width(std::uint64_t hz) {
    // Measured for the ladder's last step, not the current one, so that the box keeps its width
    // when the step changes.
    const float caption = text_size(panel_fonts().button, caption_of(kStepLadder.back()).c_str()).x;
    return std::max(digit_row_width(readout_digits(hz)), caption) + 2.0f * kReadoutStyle.margin.x;
}

std::optional<std::uint64_t> frequency_readout(std::uint64_t hz, std::uint64_t step, bool dim_step_digit) {
    const std::string digits = readout_digits(hz);
    const std::size_t step_digit = step_digit_position(step, digits.size());
    std::optional<std::uint64_t> chosen;

    // Lives until the return, so all that follows lands inside the frame, and centre_next_item
    // measures the box's inner width instead of the column's.
    Card box(frequency_readout_width(hz), kReadoutStyle);
    centre_next_item(digit_row_width(digits));
    const float row_top = ImGui::GetCursorScreenPos().y;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (dot_before(i, digits.size())) glyph(".", kDigitGreen);
        const char digit[] = {digits[i], '\0'};
        const ImU32 colour = i != step_digit ? kDigitGreen : dim_step_digit ? kStepDim : kStepYellow;
        if (glyph(digit, colour, readout_digit_id(i).c_str())) chosen = step_of_digit(i, digits.size());
    }
    // The unit sits on the digits' baseline.
    ImFont* unit_font = panel_fonts().readout_unit;
    ImFont* digit_font = panel_fonts().readout;
    // AddText places the top of the text, so the smaller font is lowered by the difference in
    // ascent: with ascents of 40 and 15, by 25 points.
    const float baseline_shift = digit_font->Ascent - unit_font->Ascent;
    const ImVec2 unit_at(ImGui::GetCursorScreenPos().x, row_top + baseline_shift);
    // Takes the digits' height rather than the unit's, so the lowered unit stays within its item.
    ImGui::Dummy(ImVec2(text_size(unit_font, kUnit).x, text_size(digit_font, "0").y));
    ImGui::GetWindowDrawList()->AddText(unit_font, unit_font->FontSize, unit_at, kUnitGreen, kUnit);

    vertical_space(4.0f);
    const std::string caption = caption_of(step);
    ImFont* caption_font = panel_fonts().button;
    const ImVec2 caption_size = text_size(caption_font, caption.c_str());
    centre_next_item(caption_size.x);
    ImGui::Dummy(caption_size);
    ImGui::GetWindowDrawList()->AddText(caption_font, caption_font->FontSize, ImGui::GetItemRectMin(), kUnitGreen,
                                        caption.c_str());
    return chosen;
}
