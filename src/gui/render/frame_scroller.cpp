#include "gui/render/frame_scroller.hpp"

#include <algorithm>

FrameScroller::~FrameScroller() {
    if (framebuffer_) gl_.DeleteFramebuffers(1, &framebuffer_);
    if (colour_) gl_.DeleteRenderbuffers(1, &colour_);
}

void FrameScroller::make_room(int width, int height) {
    if (framebuffer_ && width <= width_ && height <= height_) return;
    width_ = std::max(width, width_);
    height_ = std::max(height, height_);
    if (!colour_) gl_.GenRenderbuffers(1, &colour_);
    gl_.BindRenderbuffer(GL_RENDERBUFFER, colour_);
    gl_.RenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width_, height_);
    gl_.BindRenderbuffer(GL_RENDERBUFFER, 0);
    if (!framebuffer_) gl_.GenFramebuffers(1, &framebuffer_);
    gl_.BindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer_);
    gl_.FramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
}

void FrameScroller::move_down(const PixelRect& area, int rows, int height) {
    const int width = area.x1 - area.x0, kept = area.y1 - area.y0 - rows;
    if (width <= 0 || rows <= 0 || kept <= 0) return;
    GLint target = 0, source = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &source);
    make_room(width, kept);
    const bool scissor = glIsEnabled(GL_SCISSOR_TEST);
    glDisable(GL_SCISSOR_TEST);

    // OpenGL counts rows from the bottom: the kept rows start `rows` above the area's bottom.
    const int bottom = height - area.y1;
    gl_.BindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(target));
    gl_.BindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer_);
    gl_.BlitFramebuffer(area.x0, bottom + rows, area.x1, bottom + rows + kept, 0, 0, width, kept,
                        GL_COLOR_BUFFER_BIT, GL_NEAREST);
    gl_.BindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    gl_.BindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(target));
    gl_.BlitFramebuffer(0, 0, width, kept, area.x0, bottom, area.x1, bottom + kept, GL_COLOR_BUFFER_BIT, GL_NEAREST);

    gl_.BindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(source));
    if (scissor) glEnable(GL_SCISSOR_TEST);
}
