#pragma once
// Moves pixels down within a rectangle of the framebuffer bound for drawing (the kept frame),
// through a scratch framebuffer: copying a scrolled picture costs far less than drawing it again
// with the software rasterizer.
#include "gui/render/gl_api.hpp"
#include "gui/render/pixel_rect.hpp"

class FrameScroller {
public:
    explicit FrameScroller(const GlApi& gl) : gl_(gl) {}
    ~FrameScroller();
    FrameScroller(const FrameScroller&) = delete;
    FrameScroller& operator=(const FrameScroller&) = delete;

    // The pixels of `area` (rows counted from the top of a framebuffer `height` rows high) move
    // down `rows`; those leaving the area are dropped, the top `rows` rows keep what they had.
    void move_down(const PixelRect& area, int rows, int height);

private:
    void make_room(int width, int height);

    const GlApi& gl_;
    GLuint framebuffer_ = 0;
    GLuint colour_ = 0;
    int width_ = 0;
    int height_ = 0;
};
