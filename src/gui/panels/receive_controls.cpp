/*
 * Builds the reception controls from two tables that join button texts with a RadioState field and
 * the action to call. Rows of three choices set a value, toggles flip a flag, and both light their
 * buttons from app.state. The width functions divide the card using the same spacing that
 * draw_receive_controls pushes, so the two must change together.
 */
#include "gui/panels/receive_controls.hpp"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "app/operator_actions.hpp"
#include "app/radio_app.hpp"
#include "gui/panels/panel_title.hpp"
#include "gui/widgets/console_button.hpp"
#include "gui/widgets/layout.hpp"

namespace {

constexpr float kSpacing = 6.0f;
constexpr float kLabelWidth = 54.0f;
constexpr float kButtonHeight = 22.0f;

struct Choice {
    const char* text;
    std::uint8_t value;
};

// A labelled row of three buttons, one lit for the value in force.
struct ChoiceRow {
    const char* label;
    // The field is only read here, to find the lit button; changes go through `select`, which
    // receives the chosen button's value.
    std::uint8_t RadioState::*field;
    Choice choices[3];
    ImU32 colour;
    void (*select)(RadioApp&, std::uint8_t);
};

// Each number is compared directly with the field: filter and AGC count from 1, the preamplifier
// from 0 for off. A field holding none of a row's three values leaves the whole row unlit.
const ChoiceRow kChoiceRows[] = {
    {"Filtre:", &RadioState::filter, {{"FIL1", 1}, {"FIL2", 2}, {"FIL3", 3}}, IM_COL32(124, 77, 255, 255), select_filter},
    {"P.AMP:", &RadioState::preamp, {{"OFF", 0}, {"AMP1", 1}, {"AMP2", 2}}, IM_COL32(255, 87, 34, 255), select_preamp},
    {"AGC:", &RadioState::agc, {{"FAST", 1}, {"MID", 2}, {"SLOW", 3}}, IM_COL32(76, 175, 80, 255), select_agc},
};

struct Toggle {
    const char* text;
    bool RadioState::*field;
    ImU32 colour;
    void (*toggle)(RadioApp&);
};

const Toggle kToggles[] = {
    {"ATT 20dB", &RadioState::attenuator, IM_COL32(233, 30, 99, 255), toggle_attenuator},
    {"TUNER INT.", &RadioState::tuner, IM_COL32(255, 193, 7, 255), toggle_tuner},
};

void row_label(const char* text) {
    // The empty item reserves a box of fixed width, so the buttons of all rows start at the same x
    // whatever the label's length.
    ImGui::Dummy(ImVec2(kLabelWidth, kButtonHeight));
    const ImVec2 min = ImGui::GetItemRectMin(), max = ImGui::GetItemRectMax();
    const ImVec2 size = ImGui::CalcTextSize(text);
    // Centres the text in that box: a label 30 wide starts (54 - 30) / 2 = 12 from the left.
    const ImVec2 at((min.x + max.x - size.x) * 0.5f, (min.y + max.y - size.y) * 0.5f);
    // Painted through the draw list, the text does not move the layout cursor. Flooring puts it on
    // whole pixels, which keeps the letters sharp.
    ImGui::GetWindowDrawList()->AddText(ImFloor(at), ImGui::GetColorU32(ImGuiCol_Text), text);
}

void choice_row(RadioApp& app, const ChoiceRow& row, float button_width) {
    row_label(row.label);
    // Read once before the buttons, so a click does not change which one is lit until the next
    // frame.
    const std::uint8_t current = app.state.*row.field;
    for (const Choice& choice : row.choices) {
        ImGui::SameLine();
        if (console_button(choice.text, current == choice.value, row.colour, button_width, kButtonHeight))
            row.select(app, choice.value);
    }
}

void toggle_row(RadioApp& app, float button_width) {
    for (std::size_t i = 0; i < std::size(kToggles); ++i) {
        const Toggle& toggle = kToggles[i];
        if (i > 0) ImGui::SameLine();
        if (console_button(toggle.text, app.state.*toggle.field, toggle.colour, button_width, kButtonHeight))
            toggle.toggle(app);
    }
}

}  // namespace

float choice_button_width(float available) {
    // Room for the label, three buttons and the three gaps before them. With 300 available, (300 -
    // 54 - 12) / 3 - 2 = 76, and 54 + 3 * 76 + 3 * 6 = 300: the 2 taken off each button pays for
    // the third gap.
    return std::max((available - kLabelWidth - 2.0f * kSpacing) / 3.0f - 2.0f, 10.0f);
}

// With 300 available each toggle is 145 wide, and the pair with its gap takes 296.
float toggle_button_width(float available) { return std::max((available - kSpacing) * 0.5f - 2.0f, 10.0f); }

void draw_receive_controls(RadioApp& app) {
    panel_title("FILTRES & RÉCEPTION");
    vertical_space(8.0f);

    const float width = ImGui::GetContentRegionAvail().x;
    // Makes the gaps left by SameLine equal to the kSpacing counted in the width functions. The
    // matching pop is at the end, after the toggles.
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(kSpacing, kSpacing));
    const std::size_t rows = std::size(kChoiceRows);
    for (std::size_t i = 0; i < rows; ++i) {
        choice_row(app, kChoiceRows[i], choice_button_width(width));
        // The last row is followed by 8 points instead of 6, matching the space below the rule.
        vertical_space(i + 1 < rows ? 6.0f : 8.0f);
    }
    horizontal_rule(6.0f);
    vertical_space(8.0f);
    toggle_row(app, toggle_button_width(width));
    ImGui::PopStyleVar();
}
