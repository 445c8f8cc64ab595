#pragma once
// Draws the frames Dear ImGui builds into a framebuffer that keeps the last one, redrawing only the
// pixels that can differ from it, and has only those presented: a frame that looks like the last
// one costs no drawing at all. The result is, pixel for pixel, what drawing every frame whole
// gives.
#include <imgui.h>

#include <memory>
#include <vector>

#include "gui/render/clipped_draw_data.hpp"
#include "gui/render/frame_damage.hpp"
#include "gui/render/presenter.hpp"

class FrameScroller;

class RetainedRenderer {
public:
    // Needs a current OpenGL context with Dear ImGui's OpenGL 3 renderer initialised.
    RetainedRenderer(std::unique_ptr<Presenter> presenter, ImVec4 clear_colour);
    ~RetainedRenderer();

    // Draws and presents what changed in `frame`; returns the rectangles drawn, none when the
    // frame looks like the last one.
    std::vector<PixelRect> draw(const ImDrawData& frame);

    // The window lost what it showed (uncovered, say): the next draw presents all of it again.
    void window_exposed() { exposed_ = true; }
    // Pixels of the framebuffer whose look changed without their draw data (a texture written in
    // place): the next draw redraws them.
    void repaint(const PixelRect& rect) { damage_.repaint(rect); }
    // A picture that scrolled down (see FrameDamage::scroll): its kept pixels are moved rather than
    // drawn again when they can be, its new rows drawn.
    void scroll(const FrameDamage::Scroll& scroll);

private:
    std::unique_ptr<Presenter> presenter_;
    ImVec4 clear_colour_;
    FrameDamage damage_;
    ClippedDrawData clipped_;
    std::unique_ptr<FrameScroller> scroller_;  // none without framebuffer objects
    bool exposed_ = false;
};
