#pragma once
// Damaged pixels gathered on a grid of small square tiles, and turned into a few disjoint
// rectangles that cover them: few enough that redrawing and presenting each stays cheap.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "gui/render/pixel_rect.hpp"

class TileMask {
public:
    static constexpr int kTile = 8;  // pixels

    TileMask(int width, int height);

    void mark(const PixelRect& pixels);
    bool empty() const { return marked_ == 0; }

    // Disjoint rectangles, within the framebuffer, that together cover every marked tile: at
    // most `limit` of them, neighbours merged wasting as little area as possible, and merged
    // anyway while that wastes no more than `free_waste` pixels.
    std::vector<PixelRect> rectangles(std::size_t limit, long free_waste = 0) const;

private:
    std::vector<PixelRect> row_runs() const;

    int width_;
    int height_;
    int columns_;
    int rows_;
    std::vector<std::uint8_t> tiles_;  // 1 where marked
    std::size_t marked_ = 0;
    PixelRect marked_tiles_{};  // in tiles: the rows and columns that hold any
};
