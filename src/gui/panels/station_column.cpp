/*
 * Draws two cards, one above the other: a tabbed page in a bounded scroll area, then the probable
 * stations. The chosen tab lives in the view state, and the tab bar updates it before the page is
 * picked, so a click shows its page in the same frame.
 */
#include <imgui.h>

#include <string>

#include "app/band_plan.hpp"
#include "app/radio_app.hpp"
#include "gui/fonts/display_text.hpp"
#include "gui/panels/columns.hpp"
#include "gui/panels/memory_page.hpp"
#include "gui/panels/station_pages.hpp"
#include "gui/view_state.hpp"
#include "gui/widgets/bounded_scroll_area.hpp"
#include "gui/widgets/card.hpp"
#include "gui/widgets/layout.hpp"

namespace {

// Three tabs in a row that wraps when the column is too narrow.
void tab_bar(const RadioApp& app, std::uint8_t& side_tab) {
    // ImGui takes the id from "###" onwards, so the star can come and go without making this a
    // different tab.
    const std::string bands = in_any_band(app.state.frequency) ? "BANDES ★###tab0" : "BANDES ###tab0";
    const char* labels[] = {bands.c_str(), "MEM.###tab1", "EIBI###tab2"};
    const float right = ImGui::GetCursorScreenPos().x + ImGui::GetContentRegionAvail().x;
    for (int tab = 0; tab < 3; ++tab) {
        const std::string shown = to_display(labels[tab]);
        const ImVec2 size = ImGui::CalcTextSize(shown.c_str(), nullptr, true);
        if (tab > 0) {
            ImGui::SameLine();
            // With the right edge at 200, a tab 60 wide at x 150 would reach 210, so it moves to
            // the next line.
            if (ImGui::GetCursorScreenPos().x + size.x > right) ImGui::NewLine();
        }
        if (ImGui::Selectable(shown.c_str(), side_tab == tab, 0, size)) side_tab = static_cast<std::uint8_t>(tab);
    }
}

}  // namespace

void draw_station_column(RadioApp& app, ViewState& view, float width, UtcTime utc) {
    {
        // The inner block ends the scroll area and then this card before the second card begins.
        Card card(width);
        tab_bar(app, view.side_tab);
        horizontal_rule(6.0f);
        BoundedScrollArea page("##station_page", 240.0f);
        switch (view.side_tab) {
            case 0: draw_band_page(app); break;
            case 1: draw_memory_page(app); break;
            case 2: draw_schedule_page(app); break;
            default: break;
        }
    }
    vertical_space(10.0f);
    Card card(width);
    draw_probable_stations(app, utc);
}
