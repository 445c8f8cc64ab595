/*
 * Repaints the trace image only when the sweep count or the texture size has changed, and
 * otherwise draws the texture as it stands. The boxes returned by the paint go straight to the
 * texture's update, which limits the upload.
 */
#include "gui/widgets/spectrum_trace.hpp"

#include <cmath>
#include <vector>

#include "app/scope_state.hpp"

void SpectrumTrace::draw(ImDrawList* draw, ImVec2 min, ImVec2 max, const ScopeState& scope) {
    // Whole-pixel corners keep one texel on one screen pixel; the size is taken after this, from
    // the moved corner.
    min = ImVec2(std::floor(min.x), std::floor(min.y));
    const int width = static_cast<int>(max.x - min.x), height = static_cast<int>(max.y - min.y);
    const TextureSlot::Fit fit = texture_.fit(width, height);
    if (fit == TextureSlot::Fit::none) {
        draw->AddRectFilled(min, max, TraceImage::kBackground);
        return;
    }
    // A texture of a new size comes with an image of that size to paint whole.
    if (fit == TextureSlot::Fit::made || painted_ != scope.sweeps_taken()) {
        painted_ = scope.sweeps_taken();
        const std::vector<TraceImage::Box> changed = image_.paint(scope.latest()->points, kScopeTop, width, height);
        texture_.update(image_.pixels(), changed);
    }
    texture_.draw(draw, min);
}
