#pragma once
// Moves pixels down within a rectangle of the framebuffer bound for drawing (the kept frame),
// through a scratch framebuffer of the off-screen frame's layout: copying a scrolled picture costs
// far less than drawing it again with the software rasterizer.
#include "gui/render/gl_api.hpp"
#include "gui/render/offscreen_frame.hpp"
#include "gui/render/pixel_rect.hpp"

class FrameScroller {
public:
    explicit FrameScroller(const GlApi& gl) : gl_(gl), scratch_(gl) {}

    // The pixels of `area` (rows counted from the top of a framebuffer `height` rows high) move
    // down `rows`; those leaving the area are dropped, the top `rows` rows keep what they had.
    void move_down(const PixelRect& area, int rows, int height);

private:
    const GlApi& gl_;
    OffscreenFrame scratch_;  // grows to the largest area moved
};
