/*
 * Shifts a block of pixels down by copying the rows that stay into a scratch framebuffer and back,
 * as a blit between overlapping parts of one framebuffer is undefined.
 */
#include "gui/render/frame_scroller.hpp"

#include <algorithm>

void FrameScroller::move_down(const PixelRect& area, int rows, int height) {
    const int width = area.x1 - area.x0, kept = area.y1 - area.y0 - rows;
    if (width <= 0 || rows <= 0 || kept <= 0) return;
    GLint target = 0, source = 0;
    // Asked before the resize, which binds framebuffer 0 when it reallocates.
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &source);
    scratch_.resize(std::max(width, scratch_.width()), std::max(kept, scratch_.height()));
    const bool scissor = glIsEnabled(GL_SCISSOR_TEST);
    // The scissor test would clip the blits as well.
    glDisable(GL_SCISSOR_TEST);

    // OpenGL counts rows from the bottom: the kept rows start `rows` above the area's bottom.
    const int bottom = height - area.y1;
    // With height 100, area rows [20, 60) and `rows` 5, OpenGL rows [45, 80) are read and [40, 75)
    // written.
    gl_.BindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(target));
    scratch_.bind_for_drawing();
    gl_.BlitFramebuffer(area.x0, bottom + rows, area.x1, bottom + rows + kept, 0, 0, width, kept,
                        GL_COLOR_BUFFER_BIT, GL_NEAREST);
    scratch_.bind_for_reading();
    gl_.BindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(target));
    gl_.BlitFramebuffer(0, 0, width, kept, area.x0, bottom, area.x1, bottom + kept, GL_COLOR_BUFFER_BIT, GL_NEAREST);

    gl_.BindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(source));
    if (scissor) glEnable(GL_SCISSOR_TEST);
}
