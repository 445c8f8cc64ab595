/*
 * Converts the widgets' changed areas from ImGui's display coordinates to framebuffer pixels and
 * files each with the renderer, as a scroll or a plain repaint, for its next draw.
 */
#include "gui/render/repaint_requests.hpp"

#include <cmath>

#include "gui/render/retained_renderer.hpp"
#include "gui/widgets/repaint_areas.hpp"

void forward_repaint_requests(RetainedRenderer& renderer, const ImDrawData& frame) {
    const ImVec2 scale = frame.FramebufferScale, origin = frame.DisplayPos;
    for (const RepaintArea& area : take_repaint_areas()) {
        // Rounded outwards so partly covered pixels are included: at scale 1.5, an area from 11 to
        // 21 becomes 16.5 to 31.5, hence 16 to 32.
        const PixelRect pixels{static_cast<int>(std::floor((area.min.x - origin.x) * scale.x)),
                               static_cast<int>(std::floor((area.min.y - origin.y) * scale.y)),
                               static_cast<int>(std::ceil((area.max.x - origin.x) * scale.x)),
                               static_cast<int>(std::ceil((area.max.y - origin.y) * scale.y))};
        if (area.rows_moved > 0)
            renderer.scroll({pixels, static_cast<int>(std::lround(static_cast<float>(area.rows_moved) * scale.y)),
                             area.texture});
        else
            renderer.repaint(pixels);
    }
}
