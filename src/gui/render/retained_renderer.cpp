/*
 * Each draw asks the damage tracker which rectangles differ, moves scrolled pixels, redraws the
 * rest under the scissor and hands the presenter what was touched. Scrolls, repaints and exposures
 * are merely noted between draws, so they have to be reported before the draw that should honour
 * them.
 */
#include "gui/render/retained_renderer.hpp"

#include <imgui_impl_opengl3.h>

#include <optional>
#include <utility>

#include "gui/render/draw_geometry.hpp"
#include "gui/render/frame_scroller.hpp"
#include "gui/render/gl_api.hpp"

namespace {

// Past this share of the window, sorting out the triangles costs more than it saves.
constexpr double kMostClippedShare = 0.5;

long total_area(const std::vector<PixelRect>& rects) {
    long area = 0;
    for (const PixelRect& rect : rects) area += rect.area();
    return area;
}

}  // namespace

RetainedRenderer::RetainedRenderer(std::unique_ptr<Presenter> presenter, ImVec4 clear_colour)
    : presenter_(std::move(presenter)), clear_colour_(clear_colour) {
    if (const GlApi* gl = gl_api()) scroller_ = std::make_unique<FrameScroller>(*gl);
}

// Defined here because the header only forward-declares FrameScroller, and unique_ptr needs the
// complete type to delete it.
RetainedRenderer::~RetainedRenderer() = default;

void RetainedRenderer::scroll(const FrameDamage::Scroll& scroll) {
    // Without a scroller the kept pixels can't be moved, so the whole area is redrawn.
    if (scroller_) damage_.scroll(scroll);
    else damage_.repaint(scroll.area);
}

std::vector<PixelRect> RetainedRenderer::draw(const ImDrawData& frame) {
    const PixelRect all = framebuffer_rect(frame);
    // Returns before exposed_ is cleared, so a pending exposure survives until the framebuffer has
    // a size again.
    if (all.empty()) return {};
    if (!presenter_->bind_frame(all.x1, all.y1)) damage_.forget();
    std::vector<PixelRect> rects = damage_.next(frame);
    std::optional<FrameDamage::Scroll> scroll = damage_.take_scroll();
    const bool whole = rects.size() == 1 && rects.front() == all;
    if (!whole && total_area(rects) > kMostClippedShare * static_cast<double>(all.area())) rects = {all};
    if (rects.size() == 1 && rects.front() == all) scroll.reset();
    // Must come before the drawing below, or freshly drawn pixels would be moved along with the
    // old ones.
    if (scroll) scroller_->move_down(scroll->area, scroll->rows, all.y1);

    if (!rects.empty()) {
        glViewport(0, 0, all.x1, all.y1);
        glEnable(GL_SCISSOR_TEST);
        glClearColor(clear_colour_.x, clear_colour_.y, clear_colour_.z, clear_colour_.w);
        for (const PixelRect& rect : rects) {
            // OpenGL counts rows from the bottom: at height 600, rows 10 to 30 start at 600 - 30 =
            // 570.
            glScissor(rect.x0, all.y1 - rect.y1, rect.x1 - rect.x0, rect.y1 - rect.y0);
            glClear(GL_COLOR_BUFFER_BIT);
        }
        glDisable(GL_SCISSOR_TEST);
        ImGui_ImplOpenGL3_RenderDrawData(
            const_cast<ImDrawData*>(rects.front() == all ? &frame : &clipped_.clip(frame, rects)));
    }

    if (std::exchange(exposed_, false)) {
        presenter_->present(std::vector<PixelRect>{all});
    } else if (scroll) {
        // The moved pixels changed on screen too.
        std::vector<PixelRect> shown = rects;
        shown.push_back(scroll->area);
        presenter_->present(shown);
    } else if (!rects.empty()) {
        presenter_->present(rects);
    }
    return rects;
}
