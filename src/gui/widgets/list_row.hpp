#pragma once
// One clickable row of the station lists: a rectangle with its own fill and outline, and a
// lighter fill under the pointer. The caller writes the row's texts inside it.
#include <imgui.h>

struct RowLook {
    float rounding = 0.0f;
    ImU32 fill = 0;     // 0: none
    ImU32 outline = 0;  // 0: none, else 1 point wide
    ImU32 hover_fill = 0;
};

struct RowResult {
    bool clicked;
    ImVec2 min, max;
};

RowResult list_row(const char* id, ImVec2 size, const RowLook& look);

// Writes `text` in `font` at `x` of the row, vertically centred, and returns where it ends.
float row_text(ImFont* font, const char* text, ImU32 colour, float x, const RowResult& row);
