#include "gui/widgets/pixel_texture.hpp"

#include <array>
#include <utility>
#include <vector>

namespace {
PixelTextureMaker g_maker;
std::array<std::unique_ptr<PixelTexture>, static_cast<std::size_t>(TextureUse::count)> g_textures;
std::vector<RepaintArea> g_repaints;
}  // namespace

void set_pixel_texture_maker(PixelTextureMaker maker) {
    for (auto& texture : g_textures) texture.reset();
    g_maker = std::move(maker);
}

PixelTexture* pixel_texture(TextureUse use, int width, int height) {
    std::unique_ptr<PixelTexture>& texture = g_textures[static_cast<std::size_t>(use)];
    if (texture && (texture->width() != width || texture->height() != height)) texture.reset();
    if (!texture && g_maker && width > 0 && height > 0) texture = g_maker(width, height, use);
    return texture.get();
}

void repaint_area(ImVec2 min, ImVec2 max) { g_repaints.push_back({min, max}); }

void scroll_area(ImVec2 min, ImVec2 max, int rows, ImTextureID texture) {
    g_repaints.push_back({min, max, rows, texture});
}

std::vector<RepaintArea> take_repaint_areas() { return std::exchange(g_repaints, {}); }
