/*
 * Chooses a memory row's look: off frequency just rounding and a hover fill, on frequency a steady
 * fill instead. `outlined` counts only in the second case.
 */
#include "gui/panels/memory_rows.hpp"

namespace {
constexpr float kRounding = 4.0f;
const ImU32 kOnFrequencyFill = IM_COL32(14, 50, 16, 40);
const ImU32 kOnFrequencyOutline = IM_COL32(30, 88, 33, 120);
const ImU32 kHoverFill = IM_COL32(61, 61, 61, 12);
}  // namespace

RowLook memory_row_look(bool on_frequency, bool outlined) {
    if (!on_frequency) return {.rounding = kRounding, .hover_fill = kHoverFill};
    return {.rounding = kRounding, .fill = kOnFrequencyFill, .outline = outlined ? kOnFrequencyOutline : 0};
}
