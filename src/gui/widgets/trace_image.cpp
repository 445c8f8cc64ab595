/*
 * Paints a sweep into a pixel buffer and compares it with the previous paint, kept in a second
 * buffer, to find what changed. line_rows first reduces the points to one row per column; paint
 * then draws fill and line, and compares strip by strip.
 */
#include "gui/widgets/trace_image.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

// The row of the line in each column. A column showing several points shows the highest, so a
// narrow window keeps every carrier; a column between two points takes the line between them.
std::vector<int> TraceImage::line_rows(std::span<const std::uint8_t> points, std::uint8_t top) const {
    const auto count = static_cast<int>(points.size());
    // -1 marks a column that no point has landed on yet. A single point fills every column
    // instead, giving a flat line.
    std::vector<float> value(static_cast<std::size_t>(width_), count == 1 ? static_cast<float>(points[0]) : -1.0f);
    const float columns_per_point = count > 1 ? static_cast<float>(width_ - 1) / static_cast<float>(count - 1) : 0.0f;
    for (int i = 0; i < count; ++i) {
        // The first point lands on the first column and the last on the last: 11 points over 101
        // columns are 10 columns apart, so point 3 is at column 30.
        float& v = value[static_cast<std::size_t>(std::lround(static_cast<float>(i) * columns_per_point))];
        v = std::max(v, static_cast<float>(points[static_cast<std::size_t>(i)]));
    }
    for (int x = 0; x < width_; ++x) {
        float& v = value[static_cast<std::size_t>(x)];
        if (v >= 0.0f) continue;
        // In that example column 34 lies at 3.4, so it takes 0.6 of point 3 and 0.4 of point 4.
        // The divisor is not zero here: with one point or one column, no column is left at -1.
        const float at = static_cast<float>(x) / columns_per_point;
        const auto left = static_cast<std::size_t>(at);
        const std::size_t right = std::min(left + 1, points.size() - 1);
        const float share = at - static_cast<float>(left);
        v = static_cast<float>(points[left]) * (1.0f - share) + static_cast<float>(points[right]) * share;
    }
    std::vector<int> rows(static_cast<std::size_t>(width_));
    const float bottom = static_cast<float>(height_ - 1);
    for (int x = 0; x < width_; ++x) {
        const float v = std::min(value[static_cast<std::size_t>(x)], static_cast<float>(top));
        // Rows count downwards, so value 0 is the bottom row and `top` is row 0. With 101 rows and
        // top 200, a value of 50 gives 100 - 25 = row 75.
        rows[static_cast<std::size_t>(x)] = static_cast<int>(std::lround(bottom - v * bottom / static_cast<float>(top)));
    }
    return rows;
}

std::vector<TraceImage::Box> TraceImage::paint(std::span<const std::uint8_t> points, std::uint8_t top, int width,
                                               int height) {
    // Has to be worked out before the members take the new size.
    const bool resized = width != width_ || height != height_;
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    // The last paint becomes the one to compare with, and its old buffer is reused for the new
    // pixels.
    std::swap(pixels_, before_);
    pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), kBackground);
    if (width_ == 0 || height_ == 0) return {};

    // Without points the image stays plain background; a zero `top` would divide by zero in
    // line_rows.
    if (!points.empty() && top > 0) {
        const std::vector<int> rows = line_rows(points, top);
        for (int x = 0; x < width_; ++x) {
            const int row = rows[static_cast<std::size_t>(x)];
            // Down to the next column's row as well, so the line has no gaps where it is steep.
            const int next = x + 1 < width_ ? rows[static_cast<std::size_t>(x + 1)] : row;
            for (int y = row + 1; y < height_; ++y) pixels_[static_cast<std::size_t>(y * width_ + x)] = kFill;
            // Drawn after the fill so that the line wins where they overlap: with row 20 and next
            // 25, pixels 20 to 25 become line.
            for (int y = std::min(row, next); y <= std::max(row, next); ++y)
                pixels_[static_cast<std::size_t>(y * width_ + x)] = kLine;
        }
    }

    // The two buffers differ in size now, so they cannot be compared.
    if (resized) return {Box{0, 0, width_, height_}};
    std::vector<Box> changed;
    // The last strip may be narrower: 70 columns give strips of 32, 32 and 6.
    for (int x0 = 0; x0 < width_; x0 += kColumnsPerBox) {
        const int x1 = std::min(x0 + kColumnsPerBox, width_);
        int y0 = height_, y1 = 0;
        for (int y = 0; y < height_; ++y) {
            const auto row = static_cast<std::size_t>(y * width_);
            if (!std::equal(pixels_.begin() + row + x0, pixels_.begin() + row + x1, before_.begin() + row + x0)) {
                y0 = std::min(y0, y);
                y1 = y + 1;
            }
        }
        // A box spans from the first changed row to the last, unchanged rows between included. A
        // strip without changes keeps y0 at the height and y1 at 0, and adds none.
        if (y0 < y1) changed.push_back(Box{x0, y0, x1, y1});
    }
    return changed;
}
