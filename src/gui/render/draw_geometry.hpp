#pragma once
// Where Dear ImGui draw data can colour pixels, in framebuffer pixels: the scissor box the OpenGL
// renderer sets for a command, and the pixels a triangle may cover. Valid for frames whose
// display starts at (0, 0) with one framebuffer pixel per point, which is the only kind the
// damage tracking accepts (see is_pixel_exact).
#include <imgui.h>

#include "gui/render/pixel_rect.hpp"

// True when draw coordinates are framebuffer pixels.
bool is_pixel_exact(const ImDrawData& frame);

// The framebuffer, as a rectangle.
PixelRect framebuffer_rect(const ImDrawData& frame);

// The scissor box Dear ImGui's OpenGL renderer uses for a clip rectangle, to the pixel, including
// its truncations; empty when it skips the command.
PixelRect scissor_of(const ImVec4& clip, const ImDrawData& frame);

// A clip rectangle for which that renderer sets exactly the scissor box `box`.
ImVec4 clip_for(const PixelRect& box);

// Every pixel the triangle can cover, with a pixel of margin for rounding, within `bounds`.
PixelRect triangle_box(const ImDrawVert& a, const ImDrawVert& b, const ImDrawVert& c, const PixelRect& bounds);

// A quick test that may say yes for a triangle whose box misses `bounds`, never no for one whose
// box reaches it; most triangles of a frame are far from a damaged rectangle.
inline bool may_reach(const ImDrawVert& a, const ImDrawVert& b, const ImDrawVert& c, const PixelRect& bounds) {
    const auto low = [](float p, float q, float r) { return p < q ? (p < r ? p : r) : (q < r ? q : r); };
    const auto high = [](float p, float q, float r) { return p > q ? (p > r ? p : r) : (q > r ? q : r); };
    return high(a.pos.x, b.pos.x, c.pos.x) >= static_cast<float>(bounds.x0 - 2) &&
           low(a.pos.x, b.pos.x, c.pos.x) <= static_cast<float>(bounds.x1 + 1) &&
           high(a.pos.y, b.pos.y, c.pos.y) >= static_cast<float>(bounds.y0 - 2) &&
           low(a.pos.y, b.pos.y, c.pos.y) <= static_cast<float>(bounds.y1 + 1);
}
