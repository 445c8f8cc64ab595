/*
 * Draws one row of console buttons in three groups (spans, centred or fixed, speed) and returns
 * what was pressed in this frame. Nothing is sent from here: the lit state comes from the
 * arguments alone, so a pressed button lights once the caller passes in a matching sweep or speed.
 */
#include "gui/windows/scope_controls.hpp"

#include <imgui.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "comm/scope_sweep.hpp"
#include "common/ic7300.hpp"
#include "gui/fonts/display_text.hpp"
#include "gui/widgets/console_button.hpp"

namespace {

const ImU32 kLit = IM_COL32(33, 150, 243, 255);

// 5000 gives "±5 k" and 2500 gives "±2.5 k". The longest text a 32-bit value can produce still
// fits the 16 bytes.
std::string span_label(std::uint32_t half_span_hz) {
    char text[16];
    if (half_span_hz % 1000 == 0) std::snprintf(text, sizeof text, "±%u k", half_span_hz / 1000);
    else std::snprintf(text, sizeof text, "±%.1f k", half_span_hz / 1000.0);
    return text;
}

}  // namespace

ScopeControlChoice draw_scope_controls(std::optional<std::uint8_t> current_speed, const std::optional<ScopeSweep>& sweep) {
    ScopeControlChoice choice;
    // Without a sweep the view counts as centred.
    const bool centred = !sweep || sweep->mode == scope_mode::center || sweep->mode == scope_mode::scroll_center;
    // A sweep from 14095000 to 14105000 gives 5000, which lights that span.
    const std::int64_t half = sweep ? (sweep->high_hz - sweep->low_hz) / 2 : 0;
    for (std::uint32_t span : ic7300::kScopeHalfSpans) {
        const std::string label = span_label(span) + "##span" + std::to_string(span);
        if (console_button(to_display(label).c_str(), centred && half == span, kLit, 54.0f, 22.0f))
            choice.half_span_hz = span;
        ImGui::SameLine(0.0f, 4.0f);
    }
    // Replaces the gap of 4 left by the loop's last pass with the wider one between groups.
    ImGui::SameLine(0.0f, 8.0f);
    if (console_button("CENTRE", centred, kLit, 56.0f, 22.0f)) choice.fixed = false;
    ImGui::SameLine(0.0f, 4.0f);
    if (console_button("FIXE", !centred, kLit, 56.0f, 22.0f)) choice.fixed = true;
    static constexpr const char* kSpeeds[] = {"RAP", "MOY", "LENT"};
    for (std::uint8_t speed = 0; speed < 3; ++speed) {
        ImGui::SameLine(0.0f, speed == 0 ? 8.0f : 4.0f);
        // An empty `current_speed` equals no speed, so none is lit until it is known.
        if (console_button(kSpeeds[speed], current_speed == speed, kLit, 40.0f, 22.0f)) choice.speed = speed;
    }
    return choice;
}
