/*
 * Each slot owns its texture, while a process-wide list of pointers to the slots' members lets a
 * change of maker free them all. A slot emptied that way gets a new texture at its next fit.
 */
#include "gui/widgets/pixel_texture.hpp"

#include <utility>
#include <vector>

namespace {
PixelTextureMaker g_maker;
// The slots' textures, freed with the graphics that made them.
std::vector<std::unique_ptr<PixelTexture>*> g_made;
}  // namespace

void set_pixel_texture_maker(PixelTextureMaker maker) {
    for (std::unique_ptr<PixelTexture>* texture : g_made) texture->reset();
    g_made.clear();
    g_maker = std::move(maker);
}

TextureSlot::~TextureSlot() { free(); }

void TextureSlot::free() {
    if (!texture_) return;
    texture_.reset();
    // The list holds this member's address, so it must be removed before the slot goes.
    std::erase(g_made, &texture_);
}

TextureSlot::Fit TextureSlot::fit(int width, int height) {
    if (texture_ && texture_->width() == width && texture_->height() == height) return Fit::kept;
    // The old texture goes first, so a failed fit leaves the slot empty rather than holding the
    // wrong size.
    free();
    if (g_maker && width > 0 && height > 0) texture_ = g_maker(width, height, use_);
    if (!texture_) return Fit::none;
    g_made.push_back(&texture_);
    return Fit::made;
}
