#pragma once
// Rows the program paints itself, kept in a texture as a ring that repeats downwards and drawn
// texel for pixel from any row: each row written is a new top row, under which the rows written
// before move down one (the scope's waterfall). Drawing the ring tells the renderer what changed:
// when the rows only moved down, how far, so that it moves the pixels it kept instead of drawing
// them all again.
#include <imgui.h>

#include <cstdint>
#include <span>

#include "gui/widgets/pixel_texture.hpp"

class RingTexture {
public:
    // Keeps a texture of `width` × `rows` pixels.
    TextureSlot::Fit fit(int width, int rows);
    // Writes ring row `index`: the texture's width in RGBA pixels.
    void write_row(int index, std::span<const std::uint32_t> rgba);
    // Draws `shown` rows from ring row `top` down, with their top left corner at `min`, a whole pixel.
    void draw(ImDrawList* draw, ImVec2 min, int shown, int top);

private:
    TextureSlot slot_{TextureUse::ring};
    bool blank_ = false;  // made, and not drawn yet
    int written_ = 0;     // rows written since the ring was last drawn
};
