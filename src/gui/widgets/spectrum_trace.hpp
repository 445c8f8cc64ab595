#pragma once
// The scope's latest sweep as a trace: a line over a filled area, painted pixel for pixel into a
// texture of its own. A new sweep uploads and redraws only the boxes of pixels that changed.
#include <imgui.h>

#include <cstdint>

#include "gui/widgets/picture_texture.hpp"
#include "gui/widgets/trace_image.hpp"

class ScopeState;

class SpectrumTrace {
public:
    // Draws `scope`'s latest sweep, which must have its points, across [min, max).
    void draw(ImDrawList* draw, ImVec2 min, ImVec2 max, const ScopeState& scope);

private:
    TraceImage image_;
    PictureTexture texture_;
    std::uint64_t painted_ = 0;  // the scope's sweeps taken, when the image was last painted
};
