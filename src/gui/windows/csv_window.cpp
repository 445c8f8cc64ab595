/*
 * Draws one framed group per CSV table, with a path field and two buttons, then the form's status
 * line. Paths are edited directly in the form, while a pressed button only fills a request that
 * travels back through section_group to the caller. Nothing is read or written here, and a frame
 * without a press returns an empty optional.
 */
#include "gui/windows/csv_window.hpp"

#include <imgui.h>

#include <cfloat>
#include <iterator>
#include <string>

#include "gui/widgets/card.hpp"
#include "gui/widgets/layout.hpp"
#include "gui/widgets/text.hpp"
#include "gui/widgets/text_field.hpp"

namespace {

const FrameStyle kGroupFrame{ImVec2(8.0f, 6.0f), 4.0f, 1.0f, IM_COL32(60, 60, 66, 255), IM_COL32(25, 25, 30, 255)};

struct Section {
    const char* caption;
    CsvTable table;
    const char* id;  // keeps the three sections' identical labels apart
};

const Section kSections[] = {
    {"Réglages (settings)", CsvTable::settings, "settings"},
    {"Mémoires (memories)", CsvTable::memories, "memories"},
    {"Base mondiale EiBi (eibi)", CsvTable::schedule, "eibi"},
};

// Dear ImGui shows only what precedes "##" but derives the widget's id from the whole label, so
// "Exporter##eibi" reads "Exporter" and stays distinct from the other two. An empty text gives the
// path field an id and no visible label.
std::string labelled(const char* text, const Section& section) { return std::string(text) + "##" + section.id; }

void section_group(CsvForm& form, const Section& section, std::optional<CsvRequest>& request) {
    Card frame(ImGui::GetContentRegionAvail().x, kGroupFrame);
    text(section.caption);
    ImGui::AlignTextToFramePadding();
    text("Fichier :");
    ImGui::SameLine();
    // A tiny negative width stretches the field to the right edge.
    ImGui::SetNextItemWidth(-FLT_MIN);
    text_field(labelled("", section).c_str(), csv_path(form, section.table));
    if (text_button(labelled("Exporter", section))) request = CsvRequest{section.table, false};
    ImGui::SameLine();
    if (text_button(labelled("Importer", section))) request = CsvRequest{section.table, true};
}

}  // namespace

std::optional<CsvRequest> draw_csv_content(CsvForm& form) {
    std::optional<CsvRequest> request;
    coloured_text("Gestion des Backups CSV", IM_COL32(100, 200, 255, 255));
    vertical_space(5.0f);
    for (const Section& section : kSections) {
        section_group(form, section, request);
        // Compared by address, which works because the loop takes each section by reference, not
        // as a copy.
        const bool last = &section == &kSections[std::size(kSections) - 1];
        vertical_space(last ? 10.0f : 5.0f);
    }
    ImGui::Separator();
    ImGui::PushStyleColor(ImGuiCol_Text, IM_COL32(255, 255, 0, 255));
    wrapped_text("\tStatut : " + form.status);
    ImGui::PopStyleColor();
    return request;
}
