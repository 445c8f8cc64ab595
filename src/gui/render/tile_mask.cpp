/*
 * Rounds damaged pixels out to tiles, then turns the marked tiles into pixel rectangles in two
 * stages. row_runs builds disjoint runs that cover exactly those tiles, and rectangles merges the
 * pair whose union adds the least area until the limits are met. Marks accumulate for the life of
 * the object.
 */
#include "gui/render/tile_mask.hpp"

#include <limits>

namespace {

// Above this many rectangles, choosing merges pair by pair costs more than the area it saves.
constexpr std::size_t kMostToMerge = 64;

// Needs at least one rectangle, since front() seeds the box.
PixelRect cover_all(const std::vector<PixelRect>& rects) {
    PixelRect all = rects.front();
    for (const PixelRect& r : rects) all = bounding_box(all, r);
    return all;
}

// Replaces rects[i] and rects[j] by their bounding box, then swallows whatever that box now
// overlaps, so the rectangles stay disjoint.
void merge(std::vector<PixelRect>& rects, std::size_t i, std::size_t j) {
    // Taken before the erases shift the elements; the higher index is then erased first so that
    // the lower one stays valid.
    PixelRect merged = bounding_box(rects[i], rects[j]);
    rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(std::max(i, j)));
    rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(std::min(i, j)));
    for (bool grew = true; grew;) {
        grew = false;
        // The scan restarts after each growth, because the larger box may now reach a rectangle
        // already passed over.
        for (std::size_t k = 0; k < rects.size(); ++k) {
            if (!overlap(merged, rects[k])) continue;
            merged = bounding_box(merged, rects[k]);
            rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(k));
            grew = true;
            break;
        }
    }
    rects.push_back(merged);
}

}  // namespace

// Partial tiles at the right and bottom edges count: a width of 100 gives (100 + 7) / 8 = 13
// columns.
TileMask::TileMask(int width, int height)
    : width_(width),
      height_(height),
      columns_((width + kTile - 1) / kTile),
      rows_((height + kTile - 1) / kTile),
      tiles_(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_), 0) {}

void TileMask::mark(const PixelRect& pixels) {
    const PixelRect inside = intersection(pixels, {0, 0, width_, height_});
    if (inside.empty()) return;
    // Ends are exclusive: pixels 5 to 17 give 0 and 16 / 8 + 1 = 3, so tiles 0, 1 and 2.
    const PixelRect tiles{inside.x0 / kTile, inside.y0 / kTile, (inside.x1 - 1) / kTile + 1, (inside.y1 - 1) / kTile + 1};
    // Reads marked_ before the loop raises it: zero means there is no box yet to extend.
    marked_tiles_ = marked_ ? bounding_box(marked_tiles_, tiles) : tiles;
    for (int row = tiles.y0; row < tiles.y1; ++row)
        for (int column = tiles.x0; column < tiles.x1; ++column) {
            std::uint8_t& tile = tiles_[static_cast<std::size_t>(row) * columns_ + column];
            if (!tile) ++marked_;
            tile = 1;
        }
}

// Runs of marked tiles on each row, a run joining the one right above it when both span the
// same columns.
std::vector<PixelRect> TileMask::row_runs() const {
    std::vector<PixelRect> rects;
    std::vector<int> open;  // rectangles that reach the previous row
    for (int row = marked_tiles_.y0; row < marked_tiles_.y1; ++row) {
        std::vector<int> reaching;
        for (int column = marked_tiles_.x0; column < marked_tiles_.x1;) {
            if (!tiles_[static_cast<std::size_t>(row) * columns_ + column]) {
                ++column;
                continue;
            }
            const int start = column;
            while (column < marked_tiles_.x1 && tiles_[static_cast<std::size_t>(row) * columns_ + column]) ++column;
            // Back to pixels, cut at the framebuffer's edge: 13 columns reach 104, but a width of
            // 100 ends the run at 100.
            const PixelRect run{start * kTile, row * kTile, std::min(column * kTile, width_),
                                std::min((row + 1) * kTile, height_)};
            int joined = -1;
            for (int index : open)
                if (rects[index].x0 == run.x0 && rects[index].x1 == run.x1) joined = index;
            if (joined >= 0) {
                rects[joined].y1 = run.y1;
            } else {
                joined = static_cast<int>(rects.size());
                rects.push_back(run);
            }
            reaching.push_back(joined);
        }
        // Rectangles not continued on this row drop out, so a later run below a gap starts a new
        // one.
        open = std::move(reaching);
    }
    return rects;
}

std::vector<PixelRect> TileMask::rectangles(std::size_t limit, long free_waste) const {
    if (empty()) return {};
    std::vector<PixelRect> rects = row_runs();
    if (rects.size() > kMostToMerge || limit <= 1) return {cover_all(rects)};
    while (rects.size() > 1) {
        std::size_t best_i = 0, best_j = 1;
        long best_waste = std::numeric_limits<long>::max();
        for (std::size_t i = 0; i < rects.size(); ++i)
            for (std::size_t j = i + 1; j < rects.size(); ++j) {
                // Pixels the union adds: two 8 by 8 tiles with one tile between them give 192 -
                // 128 = 64.
                const long waste = bounding_box(rects[i], rects[j]).area() - rects[i].area() - rects[j].area();
                if (waste < best_waste) best_waste = waste, best_i = i, best_j = j;
            }
        // Above the limit the cheapest merge goes ahead whatever it wastes; with free_waste at 0,
        // merges that add nothing still happen.
        if (rects.size() <= limit && best_waste > free_waste) break;
        merge(rects, best_i, best_j);
    }
    return rects;
}
