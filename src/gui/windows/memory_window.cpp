/*
 * Draws the memory manager in one pass per frame: the form first, then a title line with two
 * buttons, then a bounded scroll area listing the memories by category. Rows do not act on the
 * application themselves; they note clicks in a `ListChoice`, which is carried out after the list
 * has been drawn. Because the form is drawn before the list, an edit chosen in a row shows up in
 * the form on the next frame. The expand or collapse request is set by the title line, applied to
 * the sections below it in the same frame, then cleared.
 */
#include "gui/windows/memory_window.hpp"

#include <imgui.h>

#include <algorithm>
#include <optional>

#include "app/memory_form.hpp"
#include "app/memory_list.hpp"
#include "app/operator_actions.hpp"
#include "app/radio_app.hpp"
#include "gui/fonts/display_text.hpp"
#include "gui/panels/memory_rows.hpp"
#include "gui/widgets/bounded_scroll_area.hpp"
#include "gui/widgets/layout.hpp"
#include "gui/widgets/panel_fonts.hpp"
#include "gui/widgets/text.hpp"
#include "gui/toolkit_versions.hpp"
#include "gui/view_state.hpp"
#include "gui/windows/memory_form_view.hpp"

namespace {

const ImU32 kListTitleColour = IM_COL32(220, 220, 220, 255);
const ImU32 kTagGrey = IM_COL32(96, 96, 96, 255);
constexpr float kRowHeight = 26.0f;
// Used at both ends of a row: left of the frequency and right of the delete button.
constexpr float kTextInset = 6.0f;

// What a click in the list asks for. It is carried out once the whole list is drawn: a deletion
// reloads the very list being drawn, and a recall changes which rows are lit.
struct ListChoice {
    // Both hold copies of the record, so a recall carried out after a removal does not read from
    // the list that the removal reloaded.
    std::optional<MemoryRecord> recall, edit;
    std::optional<std::int32_t> remove;
};

// The `true` leaves out what follows "##", so an identity suffix adds no width. A 12 px glyph with
// a padding of 4 gives 12 + 2 * 4 = 20.
float button_width(std::string_view label, float padding) {
    return ImGui::CalcTextSize(to_display(label).c_str(), nullptr, true).x + 2.0f * padding;
}

void list_header(SectionRequest& sections) {
    coloured_text("Liste des Mémoires Actuelles", kListTitleColour);
    const char* expand = "➕ Tout Déplier";
    const char* collapse = "➖ Tout Replier";
    const ImGuiStyle& style = ImGui::GetStyle();
    const float buttons = button_width(expand, style.FramePadding.x) + style.ItemSpacing.x +
                          button_width(collapse, style.FramePadding.x);
    ImGui::SameLine();
    // Pushes the pair of buttons to the right edge; the maximum keeps them from sliding back over
    // the title in a narrow window.
    ImGui::SetCursorPosX(std::max(ImGui::GetCursorPosX(), ImGui::GetContentRegionMax().x - buttons));
    if (text_button(expand)) sections = SectionRequest::expand_all;
    ImGui::SameLine();
    if (text_button(collapse)) sections = SectionRequest::collapse_all;
}

bool row_button(const std::string& label, const char* tip) {
    const bool clicked = ImGui::SmallButton(to_display(label).c_str());
    // The tooltip belongs to the item drawn last, so it must directly follow the button.
    tooltip_on_hover(tip);
    return clicked;
}

void memory_row(const MemoryRecord& memory, std::uint64_t tuned_hz, ListChoice& choice) {
    // The buttons on the row take their own clicks.
    toolkit::before_overlapped_item();
    const RowResult row =
        list_row(memory_row_id(memory.id).c_str(), ImVec2(ImGui::GetContentRegionAvail().x, kRowHeight),
                 memory_row_look(on_frequency(memory.frequency, tuned_hz), true));
    toolkit::after_overlapped_item();
    // Where the next row starts. The buttons move the cursor back up into this row, so it is put
    // back here once they are drawn.
    const ImVec2 below = ImGui::GetCursorScreenPos();

    // "✏" and, rightmost, "🗑" at the right end of the row.
    const std::string edit = edit_button_label(memory.id), remove = delete_button_label(memory.id);
    const float gap = ImGui::GetStyle().ItemSpacing.x;
    const float padding = ImGui::GetStyle().FramePadding.x;
    const float buttons_left =
        row.max.x - kTextInset - button_width(edit, padding) - gap - button_width(remove, padding);
    // Centres the buttons by the height of a text line: a row from 100 to 126 with lines of 14
    // puts them at (226 - 14) / 2 = 106, with 6 above and below.
    ImGui::SetCursorScreenPos(ImVec2(buttons_left, (row.min.y + row.max.y - ImGui::GetTextLineHeight()) * 0.5f));
    if (row_button(edit, "Modifier")) choice.edit = memory;
    ImGui::SameLine();
    if (row_button(remove, "Supprimer")) choice.remove = memory.id;
    ImGui::SetCursorScreenPos(below);

    const FontSet& fonts = panel_fonts();
    const std::string megahertz = manager_megahertz(memory.frequency);
    // Each call's result is the x from which the next text is placed, one gap further on.
    float x = row_text(fonts.body, megahertz.c_str(), IM_COL32_WHITE, row.min.x + kTextInset, row);
    x = row_text(fonts.button, memory_tag(memory).c_str(), kTagGrey, x + gap, row);
    // A long name stops short of the buttons.
    ImGui::PushClipRect(row.min, ImVec2(buttons_left - gap, row.max.y), true);
    row_text(fonts.body, to_display(memory.name).c_str(), ImGui::GetColorU32(ImGuiCol_Text), x + gap, row);
    ImGui::PopClipRect();
    if (row.clicked) choice.recall = memory;
}

void memory_list(const std::vector<MemoryRecord>& all, std::uint64_t tuned_hz, SectionRequest sections,
                 ListChoice& choice) {
    if (all.empty()) {
        text("Aucune mémoire enregistrée.");
        return;
    }
    // The groups hold pointers to records, so the list must not change during this loop.
    for (const auto& [category, memories] : group_by_category(all)) {
        // Sections remember their own state; a request overrides it in this frame only.
        if (sections != SectionRequest::none)
            ImGui::SetNextItemOpen(sections == SectionRequest::expand_all, ImGuiCond_Always);
        const std::string shown = to_display(category);
        // The category text is also the header's identity, and "%s" keeps a percent sign in it
        // from being read as a format. This kind of header pushes no identity level, so no TreePop
        // is due and rows must have identities unique across categories.
        if (!ImGui::TreeNodeEx(shown.c_str(), ImGuiTreeNodeFlags_CollapsingHeader, "%s", shown.c_str())) continue;
        for (const MemoryRecord* memory : memories) memory_row(*memory, tuned_hz, choice);
    }
}

void carry_out(RadioApp& app, const ListChoice& choice) {
    if (choice.edit) edit_memory(app.memory_form, *choice.edit);
    if (choice.remove) remove_memory(app, *choice.remove);
    if (choice.recall) recall_memory(app, *choice.recall);
}

}  // namespace

std::string memory_row_id(std::int32_t id) { return "##memory_" + std::to_string(id); }
// Only the pencil is shown for id 7, while the full "✏##edit_7" tells this button from those of
// other rows.
std::string edit_button_label(std::int32_t id) { return "✏##edit_" + std::to_string(id); }
std::string delete_button_label(std::int32_t id) { return "🗑##delete_" + std::to_string(id); }

void draw_memory_content(RadioApp& app, SectionRequest& sections) {
    draw_memory_form(app);
    vertical_space(10.0f);
    ImGui::Separator();
    list_header(sections);

    ListChoice choice;
    {
        BoundedScrollArea area("##memory_list", 210.0f);
        memory_list(app.lists.memories, app.state.frequency, sections, choice);
    }
    carry_out(app, choice);
    sections = SectionRequest::none;  // a request acts for exactly one frame
}
