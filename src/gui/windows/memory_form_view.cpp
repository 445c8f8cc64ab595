/*
 * Draws the form that adds or edits a memory, straight on the app's MemoryForm: fields and choices
 * write into it as they are used. Paired fields go through two_columns, which places each half by
 * screen position and then reserves the space of both. Saving, capturing the radio's state and
 * cancelling are left to the app's functions. Whether editing_id is set decides the heading, the
 * save button's label and the presence of "Annuler".
 */
#include "gui/windows/memory_form_view.hpp"

#include <imgui.h>

#include <algorithm>
#include <functional>
#include <iterator>

#include "app/memory_form.hpp"
#include "app/radio_app.hpp"
#include "gui/widgets/card.hpp"
#include "gui/widgets/layout.hpp"
#include "gui/widgets/text.hpp"
#include "gui/widgets/text_field.hpp"

namespace {

const ImU32 kHeadingColour = IM_COL32(100, 200, 255, 255);
const FrameStyle kFormFrame{ImVec2(8.0f, 8.0f), 4.0f, 1.0f, IM_COL32(60, 60, 66, 255), IM_COL32(25, 25, 30, 255)};
constexpr float kColumnGap = 10.0f;

struct QuickCategory {
    const char* button;
    const char* category;
};

const QuickCategory kQuickCategories[] = {
    {"Urgence", "🔴 URGENCE & SÉCURITÉ HF"},
    {"SWL", "📻 RADIODIFFUSION (SWL)"},
    {"Aéro", "✈️ AVIATION & VOLMET"},
    {"Heure", "⏰ SIGNAUX HORAIRES"},
};

constexpr Mode kModes[] = {Mode::lsb, Mode::usb, Mode::am, Mode::cw, Mode::fm};

struct Choice {
    const char* label;
    std::uint8_t value;
};

const Choice kFilters[] = {{"FIL1", 1}, {"FIL2", 2}, {"FIL3", 3}};
const Choice kPreamps[] = {{"OFF", 0}, {"AMP1", 1}, {"AMP2", 2}};

// Draws the content as one group at the given place and returns the group's lower edge, which
// two_columns needs to find the taller side. The pushed width applies to the items inside that set
// none of their own.
float column(ImVec2 at, float width, const std::function<void()>& content) {
    ImGui::SetCursorScreenPos(at);
    ImGui::BeginGroup();
    ImGui::PushItemWidth(width);
    content();
    ImGui::PopItemWidth();
    ImGui::EndGroup();
    return ImGui::GetItemRectMax().y;
}

// Two columns side by side, 10 apart, each half the row wide. Each starts at the row's top, so
// the labels opening them stand on one line.
void two_columns(const std::function<void()>& left, const std::function<void()>& right) {
    // A row 410 wide gives two columns of 200, the right one starting 210 from the left edge.
    const float width = (ImGui::GetContentRegionAvail().x - kColumnGap) * 0.5f;
    const ImVec2 top = ImGui::GetCursorScreenPos();
    const float left_bottom = column(top, width, left);
    const float bottom = std::max(left_bottom, column(ImVec2(top.x + width + kColumnGap, top.y), width, right));
    // Back to the top, then one blank item as large as both columns, so that what follows starts
    // below the taller one and not merely below the right one.
    ImGui::SetCursorScreenPos(top);
    ImGui::Dummy(ImVec2(2.0f * width + kColumnGap, bottom - top.y));
}

void labelled_field(const char* label, const char* id, std::string& value) {
    text(label);
    text_field(id, value);
}

void category_column(MemoryForm& form) {
    labelled_field("Catégorie / Bande :", "##edit_category", form.category);
    for (std::size_t i = 0; i < std::size(kQuickCategories); ++i) {
        if (i > 0) ImGui::SameLine();
        // A shortcut that replaces the whole category text; the field above stays free for
        // anything else.
        if (text_button(kQuickCategories[i].button)) form.category = kQuickCategories[i].category;
    }
}

void mode_choice(MemoryForm& form) {
    text("Mode :");
    ImGui::SetNextItemWidth(100.0f);
    // EndCombo may be called only when BeginCombo returned true, hence the early return while the
    // list is closed.
    if (!ImGui::BeginCombo("##edit_mode_cb", short_mode_name(form.mode).c_str())) return;
    for (Mode mode : kModes)
        if (ImGui::Selectable(StationDb::mode_text(mode), mode == form.mode)) form.mode = mode;
    ImGui::EndCombo();
}

// Takes exactly three choices, checked by the array type. A value matching none of them leaves all
// three buttons unlit and is kept until one is clicked.
void radio_choices(const char* label, const Choice (&choices)[3], std::uint8_t& value) {
    text(label);
    for (const Choice& choice : choices) {
        ImGui::SameLine();
        if (ImGui::RadioButton(choice.label, value == choice.value)) value = choice.value;
    }
}

void settings_row(MemoryForm& form) {
    ImGui::Checkbox("Mode DATA (D)", &form.is_data);
    ImGui::SameLine(0.0f, kColumnGap);
    radio_choices("Filtre :", kFilters, form.filter);
    ImGui::SameLine(0.0f, kColumnGap);
    radio_choices("P.AMP :", kPreamps, form.preamp);
}

void form_buttons(RadioApp& app) {
    // Greys out saving alone while the form is invalid; capture and cancel come after EndDisabled
    // and stay usable.
    ImGui::BeginDisabled(!memory_form_valid(app.memory_form));
    if (text_button(app.memory_form.editing_id ? "Enregistrer les Modifications" : "➕ Ajouter à la Base")) save_memory_form(app);
    ImGui::EndDisabled();
    ImGui::SameLine();
    if (text_button("Capturer l'état actuel")) capture_radio_state(app);
    tooltip_on_hover("Remplit le formulaire avec l'état en direct.");
    if (app.memory_form.editing_id) {
        ImGui::SameLine();
        if (text_button("Annuler")) cancel_memory_edit(app.memory_form);
    }
}

}  // namespace

void draw_memory_form(RadioApp& app) {
    MemoryForm& form = app.memory_form;
    // Lives until the function returns, so all the rows below are drawn during the card's
    // lifetime.
    Card frame(ImGui::GetContentRegionAvail().x, kFormFrame);
    coloured_text(form.editing_id ? "Modifier la mémoire" : "➕ Ajouter une mémoire", kHeadingColour);
    vertical_space(5.0f);
    // The lambdas may capture by reference because two_columns runs them before it returns.
    two_columns([&] { category_column(form); },
                [&] { labelled_field("Description / Nom :", "##edit_name", form.name); });
    vertical_space(5.0f);
    two_columns([&] { labelled_field("Fréquence (MHz) :", "##edit_frequency", form.frequency); },
                [&] { mode_choice(form); });
    vertical_space(5.0f);
    settings_row(form);
    vertical_space(10.0f);
    form_buttons(app);
}
