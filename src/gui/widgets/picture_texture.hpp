#pragma once
// A picture the program paints itself, kept in a texture and drawn whole, texel for pixel. Only
// the boxes of pixels that changed are uploaded, and drawing the picture tells the renderer to
// draw those boxes again: the draw call alone does not change when the pixels do.
#include <imgui.h>

#include <cstdint>
#include <span>
#include <vector>

#include "gui/widgets/pixel_box.hpp"
#include "gui/widgets/pixel_texture.hpp"

class PictureTexture {
public:
    // Keeps a texture of `width` × `height` pixels.
    TextureSlot::Fit fit(int width, int height);
    // The picture as painted now (the texture's size, RGBA, row after row), which differs from
    // the last one given only in `changed`: all of it goes into a texture just made.
    void update(std::span<const std::uint32_t> picture, std::span<const PixelBox> changed);
    // Draws the picture with its top left corner at `min`, a whole pixel.
    void draw(ImDrawList* draw, ImVec2 min);

private:
    TextureSlot slot_{TextureUse::picture};
    bool blank_ = false;
    std::vector<PixelBox> changed_;  // since the picture was last drawn
};
