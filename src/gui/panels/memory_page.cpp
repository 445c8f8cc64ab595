/*
 * Lists the stored memories under their category headings, one clickable row each, or a single
 * line of text when there are none. Rows only report a click; the page remembers the record and
 * recalls it after the last row, so all rows of a frame are lit by the same frequency.
 */
#include "gui/panels/memory_page.hpp"

#include <imgui.h>

#include <optional>

#include "app/memory_list.hpp"
#include "app/operator_actions.hpp"
#include "app/radio_app.hpp"
#include "app/station_lists.hpp"
#include "gui/fonts/display_text.hpp"
#include "gui/panels/memory_rows.hpp"
#include "gui/widgets/panel_fonts.hpp"
#include "gui/widgets/text.hpp"

namespace {

constexpr float kRowHeight = 24.0f;
constexpr float kTextInset = 4.0f;
const ImU32 kCategoryColour = IM_COL32(255, 200, 100, 255);
const ImU32 kModeGrey = IM_COL32(96, 96, 96, 255);

// One memory's row; true when it was clicked.
bool memory_row(const MemoryRecord& memory, std::uint64_t radio_hz) {
    // The row is drawn first and its texts are then laid over the rectangle it returns. The final
    // false asks for the look without an outline.
    const RowResult row = list_row(memory_page_row_id(memory.id).c_str(),
                                   ImVec2(ImGui::GetContentRegionAvail().x, kRowHeight),
                                   memory_row_look(on_frequency(memory.frequency, radio_hz), false));
    const FontSet& fonts = panel_fonts();
    const float gap = ImGui::GetStyle().ItemSpacing.x;
    const std::string mode = std::string("[") + StationDb::mode_text(memory.mode) + "]";
    // x carries the position returned by one text to the next, which starts one item spacing
    // further on.
    float x = row_text(fonts.small, mode.c_str(), kModeGrey, row.min.x + kTextInset, row);
    x = row_text(fonts.body, list_mhz(memory.frequency).c_str(), IM_COL32_WHITE, x + gap, row);
    row_text(fonts.button, to_display(memory.name).c_str(), ImGui::GetColorU32(ImGuiCol_Text), x + gap, row);
    return row.clicked;
}

}  // namespace

// ImGui shows nothing of a label from "##" on, so memory 7 has the unseen identity
// "##memory_page_7". Built on the record's id and not its position, it stays with the memory when
// the list is reordered.
std::string memory_page_row_id(std::int32_t id) { return "##memory_page_" + std::to_string(id); }

void draw_memory_page(RadioApp& app) {
    if (app.lists.memories.empty()) {
        text("Aucune mémoire.");
        return;
    }
    // A copy, not a pointer: the record handed to recall_memory does not depend on the list
    // staying as it is.
    std::optional<MemoryRecord> picked;
    for (const auto& [category, memories] : group_by_category(app.lists.memories)) {
        coloured_text(category, kCategoryColour);
        for (const MemoryRecord* memory : memories)
            if (memory_row(*memory, app.state.frequency)) picked = *memory;
    }
    // The recall changes the frequency the rows are lit by: only once the page is drawn.
    if (picked) recall_memory(app, *picked);
}
