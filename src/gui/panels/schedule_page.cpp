/*
 * Draws the page from top to bottom: the download control, the search field, then one clickable
 * row per search result with its frequency and station name. The search runs before the rows are
 * drawn, and only on Enter or the button. A click on a row is held in a local until the loop ends,
 * and only then tunes the radio, in AM.
 */
#include <imgui.h>

#include <optional>
#include <string>

#include "app/operator_actions.hpp"
#include "app/radio_app.hpp"
#include "app/station_lists.hpp"
#include "gui/fonts/display_text.hpp"
#include "gui/panels/station_pages.hpp"
#include "gui/widgets/list_row.hpp"
#include "gui/widgets/panel_fonts.hpp"
#include "gui/widgets/spinner.hpp"
#include "gui/widgets/text.hpp"
#include "gui/widgets/text_field.hpp"

namespace {

constexpr float kRowHeight = 24.0f;
constexpr float kTextInset = 4.0f;

void download_control(RadioApp& app) {
    // Once started, the download is not offered again in this run.
    if (app.status_rx) spinner(ImGui::GetFrameHeight());
    else if (text_button("📥 Télécharger")) app.start_schedule_download();
}

void search_row(RadioApp& app) {
    ImGui::SetNextItemWidth(120.0f);
    const bool entered = text_field_with_enter("##schedule_search", "Fréq / Station", app.lists.search_text);
    ImGui::SameLine();
    // Typing alone searches nothing: the operator asks for it.
    if (text_button("🔍") || entered) app.refresh_lookups();
}

}  // namespace

void draw_schedule_page(RadioApp& app) {
    download_control(app);
    search_row(app);

    const RowLook look{.hover_fill = IM_COL32(61, 61, 61, 12)};
    const FontSet& fonts = panel_fonts();
    std::optional<std::uint64_t> chosen;
    for (std::size_t i = 0; i < app.lists.search_results.size(); ++i) {
        const EibiStation& entry = app.lists.search_results[i];
        // The index keeps the ids apart when two results have the same station and frequency.
        const std::string id = "##result" + std::to_string(i);
        const RowResult row = list_row(id.c_str(), ImVec2(ImGui::GetContentRegionAvail().x, kRowHeight), look);
        float x = row_text(fonts.body, list_mhz(entry.frequency).c_str(), ImGui::GetColorU32(ImGuiCol_Text),
                           row.min.x + kTextInset, row);
        // The name starts one item spacing after the x that row_text returned for the frequency.
        row_text(fonts.button, to_display(entry.station).c_str(), ImGui::GetColorU32(ImGuiCol_Text),
                 x + ImGui::GetStyle().ItemSpacing.x, row);
        // Copies the frequency rather than keeping `entry`, a reference into the list that tuning
        // refreshes.
        if (row.clicked) chosen = entry.frequency;
    }
    // Tuning refreshes the list being drawn: only once it is drawn.
    if (chosen) tune_to(app, *chosen, Mode::am);
}
