/*
 * Submits an invisible button for the hit test, then paints the row over that button's rectangle.
 * The returned RowResult carries the rectangle on to row_text, so list_row has to run first.
 */
#include "gui/widgets/list_row.hpp"

RowResult list_row(const char* id, ImVec2 size, const RowLook& look) {
    const bool clicked = ImGui::InvisibleButton(id, size);
    const bool hovered = ImGui::IsItemHovered();
    const RowResult row{clicked, ImGui::GetItemRectMin(), ImGui::GetItemRectMax()};
    ImDrawList* draw = ImGui::GetWindowDrawList();
    // Draw order is stacking order: the hover fill covers the fill and outline, and texts added
    // afterwards lie over all three.
    if (look.fill) draw->AddRectFilled(row.min, row.max, look.fill, look.rounding);
    if (look.outline) draw->AddRect(row.min, row.max, look.outline, look.rounding, 0, 1.0f);
    if (hovered && look.hover_fill) draw->AddRectFilled(row.min, row.max, look.hover_fill, look.rounding);
    return row;
}

float row_text(ImFont* font, const char* text, ImU32 colour, float x, const RowResult& row) {
    // FLT_MAX and 0.0f mean no width limit and no wrapping, so the text is measured as it will be
    // drawn.
    const ImVec2 size = font->CalcTextSizeA(font->FontSize, FLT_MAX, 0.0f, text);
    const float y = (row.min.y + row.max.y - size.y) * 0.5f;
    ImGui::GetWindowDrawList()->AddText(font, font->FontSize, ImVec2(x, y), colour, text);
    return x + size.x;
}
