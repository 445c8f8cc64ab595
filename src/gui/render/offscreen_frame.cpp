/*
 * Owns a framebuffer with one colour renderbuffer, replaced together when the size changes.
 * resize() must have made them before drawing, reading or copying.
 */
#include "gui/render/offscreen_frame.hpp"

OffscreenFrame::~OffscreenFrame() { release(); }

void OffscreenFrame::release() {
    if (framebuffer_) gl_.DeleteFramebuffers(1, &framebuffer_);
    if (colour_) gl_.DeleteRenderbuffers(1, &colour_);
    // Zeroed so that a repeated release deletes nothing twice and the next resize() cannot take
    // the old size for the current one.
    framebuffer_ = colour_ = 0;
    width_ = height_ = 0;
}

bool OffscreenFrame::resize(int width, int height) {
    if (width == width_ && height == height_) return false;
    release();
    if (width <= 0 || height <= 0) return false;
    gl_.GenRenderbuffers(1, &colour_);
    gl_.BindRenderbuffer(GL_RENDERBUFFER, colour_);
    gl_.RenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    gl_.BindRenderbuffer(GL_RENDERBUFFER, 0);
    gl_.GenFramebuffers(1, &framebuffer_);
    gl_.BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    gl_.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
    // Leaves the window's framebuffer bound, so a caller must bind again after a resize.
    gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
    width_ = width;
    height_ = height;
    return true;
}

void OffscreenFrame::bind_for_drawing() const { gl_.BindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer_); }
void OffscreenFrame::bind_for_reading() const { gl_.BindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_); }
void OffscreenFrame::unbind() const { gl_.BindFramebuffer(GL_FRAMEBUFFER, 0); }

void OffscreenFrame::copy_to_window(const PixelRect& rect) const {
    // OpenGL counts rows from the bottom.
    const int bottom = height_ - rect.y1, top = height_ - rect.y0;
    gl_.BindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    gl_.BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    gl_.BlitFramebuffer(rect.x0, bottom, rect.x1, top, rect.x0, bottom, rect.x1, top, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    unbind();
}
