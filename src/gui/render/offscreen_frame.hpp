#pragma once
// The last frame drawn, kept in an off-screen framebuffer so that a new frame only redraws what
// changed and the window can be shown again from it at any time.
#include "gui/render/gl_api.hpp"
#include "gui/render/pixel_rect.hpp"

class OffscreenFrame {
public:
    explicit OffscreenFrame(const GlApi& gl) : gl_(gl) {}
    ~OffscreenFrame();
    OffscreenFrame(const OffscreenFrame&) = delete;
    OffscreenFrame& operator=(const OffscreenFrame&) = delete;

    // Makes it `width` x `height`; false when it already was (its pixels are kept) or when the
    // size is empty. A new size starts with undefined pixels.
    bool resize(int width, int height);
    int width() const { return width_; }
    int height() const { return height_; }

    // Drawing goes to it until unbind().
    void bind_for_drawing() const;
    // Pixel reads come from it until unbind().
    void bind_for_reading() const;
    // Back to the window's own framebuffer, for drawing and reading.
    void unbind() const;

    // Copies `rect` to the same place of the window's back buffer.
    void copy_to_window(const PixelRect& rect) const;

private:
    void release();

    const GlApi& gl_;
    GLuint framebuffer_ = 0;
    GLuint colour_ = 0;
    int width_ = 0;
    int height_ = 0;
};
