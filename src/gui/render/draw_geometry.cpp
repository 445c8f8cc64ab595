/*
 * Converts between ImGui's floating-point coordinates and whole-pixel rectangles whose right and
 * bottom edges are exclusive. Scissor boxes must match the renderer's to the pixel, while triangle
 * boxes may be too large but never too small, since a pixel left out would not be redrawn.
 */
#include "gui/render/draw_geometry.hpp"

#include <algorithm>
#include <cmath>

bool is_pixel_exact(const ImDrawData& frame) {
    return frame.DisplayPos.x == 0.0f && frame.DisplayPos.y == 0.0f && frame.FramebufferScale.x == 1.0f &&
           frame.FramebufferScale.y == 1.0f;
}

PixelRect framebuffer_rect(const ImDrawData& frame) {
    return {0, 0, static_cast<int>(frame.DisplaySize.x * frame.FramebufferScale.x),
            static_cast<int>(frame.DisplaySize.y * frame.FramebufferScale.y)};
}

PixelRect scissor_of(const ImVec4& clip, const ImDrawData& frame) {
    // The same arithmetic as ImGui_ImplOpenGL3_RenderDrawData, which works bottom-up.
    const int fb_height = framebuffer_rect(frame).y1;
    const ImVec2 min((clip.x - frame.DisplayPos.x) * frame.FramebufferScale.x,
                     (clip.y - frame.DisplayPos.y) * frame.FramebufferScale.y);
    const ImVec2 max((clip.z - frame.DisplayPos.x) * frame.FramebufferScale.x,
                     (clip.w - frame.DisplayPos.y) * frame.FramebufferScale.y);
    if (max.x <= min.x || max.y <= min.y) return {};
    const int x = static_cast<int>(min.x);
    // Truncating from the bottom differs from truncating from the top. In a framebuffer 100 high,
    // a clip from 10.5 to 20.75 gives gl_y 79 and height 10, so rows 11 to 21, not 10 to 20.
    const int gl_y = static_cast<int>(fb_height - max.y);
    const int width = static_cast<int>(max.x - min.x);
    const int height = static_cast<int>(max.y - min.y);
    return {x, fb_height - gl_y - height, x + width, fb_height - gl_y};
}

// Whole-number edges pass through the truncations in scissor_of unchanged.
ImVec4 clip_for(const PixelRect& box) {
    return {static_cast<float>(box.x0), static_cast<float>(box.y0), static_cast<float>(box.x1),
            static_cast<float>(box.y1)};
}

PixelRect triangle_box(const ImDrawVert& a, const ImDrawVert& b, const ImDrawVert& c, const PixelRect& bounds) {
    // Clamped before the conversion, so that far-away vertices cannot overflow an int.
    const auto pixel_edge = [](float value, int low, int high) {
        return static_cast<int>(std::floor(std::clamp(value, static_cast<float>(low), static_cast<float>(high))));
    };
    const float left = std::min({a.pos.x, b.pos.x, c.pos.x}), right = std::max({a.pos.x, b.pos.x, c.pos.x});
    const float top = std::min({a.pos.y, b.pos.y, c.pos.y}), bottom = std::max({a.pos.y, b.pos.y, c.pos.y});
    // Far enough out that a clamped edge stays outside `bounds`, margin included.
    const PixelRect limits{bounds.x0 - 3, bounds.y0 - 3, bounds.x1 + 3, bounds.y1 + 3};
    // Edges at 12.3 and 15.8 give 11 and 17, covering pixels 11 to 16. With bounds from 10 to 20,
    // a left edge at 5000 is clamped to 23 and becomes 22, still outside, so nothing is left after
    // the intersection.
    const PixelRect box{
        pixel_edge(left, limits.x0, limits.x1) - 1,
        pixel_edge(top, limits.y0, limits.y1) - 1,
        pixel_edge(right, limits.x0, limits.x1) + 2,
        pixel_edge(bottom, limits.y0, limits.y1) + 2,
    };
    return intersection(box, bounds);
}
