/*
 * Submits each floating window whose open flag is set, the flags being in ViewState except for the
 * scope's, which is in app. The helpers share one pattern: begin_window, the contents if it
 * returned true, then End in every case. Where the contents hand back a request instead of acting,
 * it is carried out after End, once the window is complete.
 */
#include "gui/panels/floating_windows.hpp"

#include <imgui.h>

#include <cfloat>

#include "app/radio_app.hpp"
#include "gui/fonts/display_text.hpp"
#include "gui/windows/comm_window.hpp"
#include "gui/windows/csv_window.hpp"
#include "gui/windows/cw_keyer_window.hpp"
#include "gui/windows/gains_window.hpp"
#include "gui/windows/memory_window.hpp"
#include "gui/windows/scope_window.hpp"
#include "app/scope_actions.hpp"
#include "gui/windows/wiki_window.hpp"
#include "gui/view_state.hpp"

namespace {

constexpr ImGuiWindowFlags kFixed = ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoCollapse;

// Opens a window at its initial place and size; false when it is collapsed or closed. Each window
// first appears at a place of its own, so that opening several does not stack them exactly.
bool begin_window(const std::string& title, bool& open, ImVec2 position, ImVec2 size, ImGuiWindowFlags flags) {
    // Place and size count only the first time a window appears; afterwards it stays where the
    // operator left it. As settings are not saved, the next run starts from these values again.
    ImGui::SetNextWindowPos(position, ImGuiCond_FirstUseEver);
    // A zero on either axis sets no size at all: the windows that pass (0, 0) resize themselves to
    // their contents.
    if (size.x > 0.0f && size.y > 0.0f) ImGui::SetNextWindowSize(size, ImGuiCond_FirstUseEver);
    // ImGui identifies a window by this title, so a title that changed while running would count
    // as a new window.
    return ImGui::Begin(to_display(title).c_str(), &open, flags | ImGuiWindowFlags_NoSavedSettings);
}

void wiki_window(RadioApp& app, ViewState& view) {
    if (begin_window(wiki_window_title(), view.show_wiki_window, ImVec2(620, 70), ImVec2(540, 420), 0)) draw_wiki_content(app.info_text, view.data_dir);
    // ImGui wants End after each Begin, even one that returned false, hence its place outside the
    // condition.
    ImGui::End();
}

void comm_window(RadioApp& app, ViewState& view) {
    if (begin_window(kCommWindowTitle, view.show_comm_window, ImVec2(40, 60), ImVec2(0, 0),
                     kFixed | ImGuiWindowFlags_AlwaysAutoResize))
        draw_comm_content(app);
    ImGui::End();
}

void memory_window(RadioApp& app, ViewState& view) {
    if (begin_window(kMemoryWindowTitle, view.show_memory_window, ImVec2(120, 90), ImVec2(650, 500),
                     ImGuiWindowFlags_NoCollapse))
        draw_memory_content(app, view.sections);
    ImGui::End();
}

void csv_window(RadioApp& app, ViewState& view) {
    // Stays empty when the window is collapsed or nothing was asked, and the function then stops
    // before touching a table.
    std::optional<CsvRequest> request;
    if (begin_window(kCsvWindowTitle, view.show_csv_window, ImVec2(390, 120), ImVec2(420, 360), kFixed))
        request = draw_csv_content(app.csv);
    ImGui::End();
    if (!request) return;
    // The one request type serves both directions: restore reads the named table in from CSV,
    // otherwise it is written out.
    if (request->restore) import_csv(app, request->table);
    else export_csv(app, request->table);
}

void gains_window(RadioApp& app, ViewState& view) {
    // 320 wide; the height follows the content.
    ImGui::SetNextWindowSizeConstraints(ImVec2(320, 0), ImVec2(320, FLT_MAX));
    GainsAction action;
    if (begin_window(kGainsWindowTitle, view.show_gains_window, ImVec2(840, 90), ImVec2(0, 0),
                     kFixed | ImGuiWindowFlags_AlwaysAutoResize))
        action = draw_gains_content(app.state);
    ImGui::End();
    // The level goes out before the window is closed, so a frame that brings both a move and a
    // close loses neither.
    if (action.moved) set_gain_level(app, action.moved->level, action.moved->value);
    // Closing from within the contents clears the same flag as the title bar's close box.
    if (action.close) view.show_gains_window = false;
}

void cw_keyer_window(RadioApp& app, ViewState& view) {
    // Equal least and greatest widths pin the window at 470 while its height stays free. The
    // constraint applies to the next window begun, so it must come before begin_window.
    ImGui::SetNextWindowSizeConstraints(ImVec2(470, 0), ImVec2(470, FLT_MAX));
    if (begin_window(kCwKeyerWindowTitle, view.show_cw_window, ImVec2(300, 110), ImVec2(0, 0),
                     kFixed | ImGuiWindowFlags_AlwaysAutoResize))
        draw_cw_keyer_content(app, view.cw_typed);
    ImGui::End();
}

// Resizable, beside the front panel at its first size; the wheel over it tunes instead of scrolling.
void scope_window(RadioApp& app, ScopeView& view) {
    // The scope's open state belongs to app, so the close box writes to this local and show_scope
    // passes the change on. It starts true because the caller draws only an open scope.
    bool open = true;
    ImGui::SetNextWindowSizeConstraints(ImVec2(560, 300), ImVec2(FLT_MAX, FLT_MAX));
    if (begin_window(kScopeWindowTitle, open, ImVec2(400, 420), ImVec2(780, 360),
                     ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoScrollWithMouse | ImGuiWindowFlags_NoScrollbar))
        draw_scope_content(app, view);
    ImGui::End();
    if (!open) show_scope(app, false);
}

}  // namespace

std::string wiki_window_title() { return std::string("Mini-Wiki - Guide d'Utilisation v") + kVersion; }

void draw_floating_windows(RadioApp& app, ViewState& view) {
    // A flag cleared while its window is drawn takes effect at the next call, when the window is
    // no longer submitted.
    if (view.show_wiki_window) wiki_window(app, view);
    if (view.show_comm_window) comm_window(app, view);
    if (view.show_memory_window) memory_window(app, view);
    if (view.show_csv_window) csv_window(app, view);
    if (view.show_gains_window) gains_window(app, view);
    if (view.show_cw_window) cw_keyer_window(app, view);
    if (app.scope.open) scope_window(app, view.scope);
}
