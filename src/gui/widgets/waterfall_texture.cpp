/*
 * Holds the single waterfall texture, built on demand by the maker set here, and the list of areas
 * awaiting a redraw, which taking empties.
 */
#include "gui/widgets/waterfall_texture.hpp"

#include <utility>
#include <vector>

namespace {
WaterfallTextureMaker g_maker;
std::unique_ptr<WaterfallTexture> g_texture;
std::vector<RepaintArea> g_repaints;
}  // namespace

void set_waterfall_texture_maker(WaterfallTextureMaker maker) {
    g_texture.reset();
    g_maker = std::move(maker);
}

WaterfallTexture* waterfall_texture(int width, int height) {
    // Once the texture exists, later calls get it whatever size they pass.
    if (!g_texture && g_maker) g_texture = g_maker(width, height);
    return g_texture.get();
}

void repaint_area(ImVec2 min, ImVec2 max) { g_repaints.push_back({min, max}); }

std::vector<RepaintArea> take_repaint_areas() { return std::exchange(g_repaints, {}); }
