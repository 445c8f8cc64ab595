/*
 * Draws the scope window from the latest sweep and turns clicks and wheel movement into tuning.
 * Button choices are applied first, then any notice is drawn, and the pictures follow only if
 * there is a usable sweep. A single invisible button reserves the whole area; the trace, axis and
 * waterfall are then painted over it at screen positions computed from its origin.
 */
#include "gui/windows/scope_window.hpp"

#include <imgui.h>

#include <algorithm>
#include <cmath>

#include "app/radio_app.hpp"
#include "app/scope_actions.hpp"
#include "app/tuning.hpp"
#include "gui/widgets/dial_marker.hpp"
#include "gui/widgets/frequency_axis.hpp"
#include "gui/widgets/text.hpp"
#include "gui/windows/scope_controls.hpp"
#include "gui/windows/scope_notice.hpp"

namespace {

constexpr float kSpectrumHeight = 150.0f;
constexpr float kAxisHeight = 16.0f;
constexpr float kWaterfallMinHeight = 120.0f;

}  // namespace

void draw_scope_content(RadioApp& app, ScopeView& view) {
    const ScopeState& scope = app.scope;
    const std::optional<ScopeSweep>& sweep = scope.latest();
    // Drawn before the early returns below, so span, mode and speed stay reachable without a
    // sweep.
    const ScopeControlChoice choice = draw_scope_controls(scope.speed, sweep);
    if (choice.half_span_hz) select_scope_span(app, *choice.half_span_hz);
    if (choice.fixed) set_scope_fixed(app, *choice.fixed);
    if (choice.speed) select_scope_speed(app, *choice.speed);
    const bool noticed = draw_scope_notice(app);
    // A missing connection is named even after a notice; the waiting text appears only when no
    // notice explains the absence.
    if (!sweep) {
        if (!app.link.connected)
            coloured_text("Transceiver non connecté", IM_COL32(160, 160, 160, 255));
        else if (!noticed)
            coloured_text("En attente du spectre…", IM_COL32(160, 160, 160, 255));
        return;
    }
    // Nothing is plotted unless the sweep has exactly the expected number of points.
    if (sweep->out_of_range || sweep->points.size() != kScopePoints) {
        coloured_text("Hors plage", IM_COL32(255, 145, 0, 255));
        return;
    }

    const ImVec2 size = ImGui::GetContentRegionAvail();
    // The waterfall takes the height left over: 500 gives 500 - 150 - 16 = 334. With 250 only 84
    // would be left, so it gets 120 and the content grows taller than the window.
    const float waterfall_height = std::max(kWaterfallMinHeight, size.y - kSpectrumHeight - kAxisHeight);
    const ImVec2 origin = ImGui::GetCursorScreenPos();
    // The lower bound also keeps the division by `width` below from meeting zero.
    const float width = std::max(size.x, 100.0f);
    // One surface for the clicks and the wheel over the trace and the waterfall.
    ImGui::InvisibleButton("##scope_surface", ImVec2(width, kSpectrumHeight + kAxisHeight + waterfall_height));
    // Both queries refer to the item submitted last, so they must stay right after the button.
    const bool clicked = ImGui::IsItemClicked(ImGuiMouseButton_Left);
    const bool hovered = ImGui::IsItemHovered();

    ImDrawList* draw = ImGui::GetWindowDrawList();
    const ImVec2 trace_min = origin, trace_max(origin.x + width, origin.y + kSpectrumHeight);
    view.trace.draw(draw, trace_min, trace_max, scope);
    draw_dial_marker(draw, trace_min, trace_max, *sweep, app.state);
    const ImVec2 axis_min(origin.x, trace_max.y);
    draw_frequency_axis(draw, axis_min, ImVec2(origin.x + width, axis_min.y + kAxisHeight), *sweep);

    const ImVec2 fall_min(origin.x, trace_max.y + kAxisHeight);
    view.waterfall.draw(draw, fall_min, ImVec2(origin.x + width, fall_min.y + waterfall_height), scope);

    if (clicked) {
        // A click 200 px into a width of 800 gives 0.25; on a sweep from 14050000 to 14150000 that
        // tunes to 14075000.
        const float share = std::clamp((ImGui::GetIO().MousePos.x - origin.x) / width, 0.0f, 1.0f);
        tune_from_scope(app, sweep->low_hz + std::llround(share * static_cast<double>(sweep->high_hz - sweep->low_hz)));
    } else if (hovered) {
        tune_by_steps(app, view.wheel.take(ImGui::GetIO().MouseWheel));
    }
}
