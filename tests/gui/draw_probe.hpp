#pragma once
// Where a colour was drawn in a window's draw list. Filled shapes keep their exact colour on the
// vertices just inside their outline (the anti-aliased fringe fades to transparent), so the
// bounds of a colour's vertices are its shape's rectangle, half a point in on every side.
#include <imgui.h>
#include <imgui_internal.h>

#include <cfloat>
#include <optional>
#include <vector>

inline const ImRect kEverywhere(-FLT_MAX, -FLT_MAX, FLT_MAX, FLT_MAX);

inline std::vector<ImVec2> vertices_of(const ImDrawList& list, ImU32 colour, const ImRect& within = kEverywhere) {
    std::vector<ImVec2> found;
    for (const ImDrawVert& v : list.VtxBuffer)
        if (v.col == colour && within.Contains(v.pos)) found.push_back(v.pos);
    return found;
}

inline std::optional<ImRect> colour_bounds(const ImDrawList& list, ImU32 colour, const ImRect& within = kEverywhere) {
    const std::vector<ImVec2> found = vertices_of(list, colour, within);
    if (found.empty()) return std::nullopt;
    ImRect bounds(found.front(), found.front());
    for (const ImVec2& p : found) bounds.Add(p);
    return bounds;
}

// The rectangle of the filled shape whose inner vertices span `bounds`.
inline ImRect shape_of(ImRect bounds) {
    bounds.Expand(0.5f);
    return bounds;
}
