#pragma once
// The waterfall's pixels live in a texture of the window's graphics: one row written per sweep,
// in place, in a ring. The real window provides the texture; headless, there is none and the
// waterfall is drawn empty.
#include <imgui.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

class WaterfallTexture {
public:
    virtual ~WaterfallTexture() = default;
    virtual ImTextureID id() const = 0;
    // Writes row `row` (0 at the top of the texture), `width` RGBA pixels.
    virtual void write_row(int row, std::span<const std::uint32_t> rgba) = 0;
};

using WaterfallTextureMaker = std::function<std::unique_ptr<WaterfallTexture>(int width, int height)>;
// Set by the window once its graphics are up, and unset (the texture freed) before they go.
void set_waterfall_texture_maker(WaterfallTextureMaker maker);
// The one waterfall texture, made at the first call; nothing without graphics.
WaterfallTexture* waterfall_texture(int width, int height);

// Pixels whose look changed although the draw data did not (a texture written in place), in the
// window's coordinates: the renderer redraws them with the next frame.
void repaint_area(ImVec2 min, ImVec2 max);
struct RepaintArea {
    ImVec2 min, max;
};
std::vector<RepaintArea> take_repaint_areas();
