/*
 * Lists what may be heard around the current frequency: stored memories first, then scheduled
 * stations marked on or off the air for the UTC time given. Each row has an info button that
 * starts a web search at once. A click on the row itself is only noted in a RowChoice shared by
 * both lists, and draw_probable_stations acts on it after the scroll area has closed.
 */
#include <imgui.h>

#include <cstdio>
#include <optional>
#include <string>
#include <variant>

#include "app/operator_actions.hpp"
#include "app/radio_app.hpp"
#include "app/station_lists.hpp"
#include "gui/fonts/display_text.hpp"
#include "gui/panels/station_pages.hpp"
#include "gui/widgets/bounded_scroll_area.hpp"
#include "gui/widgets/info_button.hpp"
#include "gui/widgets/layout.hpp"
#include "gui/widgets/list_row.hpp"
#include "gui/widgets/panel_fonts.hpp"
#include "gui/widgets/text.hpp"

namespace {

constexpr float kRowHeight = 24.0f;
constexpr float kInfoRoom = 32.0f;  // the row leaves this much for its info button
constexpr float kTextInset = 4.0f;
const ImU32 kGrey = IM_COL32(160, 160, 160, 255);
const ImU32 kHoverFill = IM_COL32(56, 56, 56, 10);

// What a click on a row asks for, carried out once the whole list is drawn.
using RowChoice = std::variant<std::monostate, const MemoryRecord*, std::uint64_t>;

float gap() { return ImGui::GetStyle().ItemSpacing.x; }

RowResult row_with_info(const std::string& id, const RowLook& look, const std::string& name, std::uint64_t hz,
                        const RadioApp& app) {
    const RowResult row =
        list_row(id.c_str(), ImVec2(ImGui::GetContentRegionAvail().x - kInfoRoom, kRowHeight), look);
    ImGui::SameLine();
    // Centres the button on the row, counting it as three quarters of a frame high: with a frame
    // of 20 it is 15, so it starts (24 - 15) / 2 = 4.5 below the row's top.
    ImGui::SetCursorScreenPos(ImVec2(ImGui::GetCursorScreenPos().x,
                                     row.min.y + (kRowHeight - ImGui::GetFrameHeight() * 0.75f) * 0.5f));
    // Runs through a const app, so it need not wait for the end of the list as a row's click does.
    if (info_button(id.c_str())) app.search_station_on_web(name, hz);
    vertical_space(4.0f);
    return row;
}

void memory_row(const RadioApp& app, const MemoryRecord& memory, std::size_t index, RowChoice& choice) {
    const RowLook look{4.0f, IM_COL32(25, 40, 79, 20), IM_COL32(69, 142, 182, 120), kHoverFill};
    // The index makes the identity unique within this list, and the "##memory" and "##station"
    // prefixes keep the two lists apart in the same scroll area.
    const RowResult row = row_with_info("##memory" + std::to_string(index), look, memory.name, memory.frequency, app);
    const FontSet& fonts = panel_fonts();
    float x = row_text(fonts.small, "★ MEM", IM_COL32(100, 200, 255, 255), row.min.x + kTextInset, row);
    x = row_text(fonts.body, list_mhz(memory.frequency).c_str(), IM_COL32_WHITE, x + gap(), row);
    row_text(fonts.button, to_display(memory.name).c_str(), ImGui::GetColorU32(ImGuiCol_Text), x + gap(), row);
    // Keeps the record's address, so the list must stay unchanged until the choice is carried out.
    if (row.clicked) choice = &memory;
}

void schedule_row(const RadioApp& app, const EibiStation& entry, std::size_t index, UtcTime utc, RowChoice& choice) {
    const bool on_air = StationDb::is_on_air(entry.time, utc.hour, utc.minute);
    // A station on the air gets a fill and an outline; one off the air shows a background only
    // under the pointer.
    const RowLook look = on_air ? RowLook{4.0f, IM_COL32(15, 34, 17, 45), IM_COL32(34, 97, 37, 150), kHoverFill}
                                : RowLook{.hover_fill = kHoverFill};
    const RowResult row =
        row_with_info("##station" + std::to_string(index), look, entry.station, entry.frequency, app);
    const FontSet& fonts = panel_fonts();
    float x = row_text(fonts.small, on_air ? "●" : "○", on_air ? IM_COL32(0, 255, 0, 255) : kGrey,
                       row.min.x + kTextInset, row);
    x = row_text(fonts.small, ("[" + entry.time + "]").c_str(), IM_COL32(255, 255, 0, 255), x + gap(), row);
    row_text(fonts.button, to_display(entry.station).c_str(), on_air ? IM_COL32_WHITE : kGrey, x + gap(), row);
    // Only the frequency is kept, by value; the mode is supplied where the choice is carried out.
    if (row.clicked) choice = entry.frequency;
}

}  // namespace

void draw_probable_stations(RadioApp& app, UtcTime utc) {
    char header[48];
    // The text takes 30 characters with two-digit hours and minutes, well within the 48 bytes, and
    // snprintf would cut a longer one.
    std::snprintf(header, sizeof header, "STATIONS PROBABLES (UTC %02u:%02u)", utc.hour, utc.minute);
    coloured_text(header, IM_COL32(100, 200, 255, 255));
    vertical_space(6.0f);

    const auto memories = nearby_memories(app.lists.memories, app.state.frequency);
    // The message needs both lists empty; with just one of them empty, its loop below simply draws
    // nothing.
    if (memories.empty() && app.lists.probable_stations.empty()) {
        coloured_text("Aucune station à ±2 kHz.", kGrey);
        return;
    }
    // Starts as monostate, meaning no click, and then neither test at the end matches.
    RowChoice choice;
    {
        // The enclosing block closes the scroll area before the choice is acted on.
        BoundedScrollArea area("##probable_stations", 280.0f);
        for (std::size_t i = 0; i < memories.size(); ++i) memory_row(app, *memories[i], i, choice);
        for (std::size_t i = 0; i < app.lists.probable_stations.size(); ++i)
            schedule_row(app, app.lists.probable_stations[i], i, utc, choice);
    }
    // The lists change when the frequency does: act only once they are drawn.
    if (const auto* memory = std::get_if<const MemoryRecord*>(&choice)) {
        // get_if returns a pointer to the stored pointer, hence the two dereferences.
        recall_memory(app, **memory);
    } else if (const auto* hz = std::get_if<std::uint64_t>(&choice)) {
        // A schedule entry brings no mode to the choice, so these stations are tuned in AM.
        tune_to(app, *hz, Mode::am);
    }
}
