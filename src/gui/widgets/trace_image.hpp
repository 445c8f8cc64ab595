#pragma once
// The scope's trace painted into pixels, one screen pixel each: the area under the sweep filled,
// the sweep as a line over it. Each paint tells which boxes of pixels changed since the last one,
// so that only those are uploaded and drawn again: between two sweeps of a quiet band only the
// pixels around the noise floor's line change. Drawn as triangles instead, one thin pair per
// point, the trace cost more to rasterize than the rest of the window.
#include <cstdint>
#include <span>
#include <vector>

#include "gui/widgets/pixel_box.hpp"

class TraceImage {
public:
    using Box = PixelBox;
    static constexpr int kColumnsPerBox = 32;
    static constexpr std::uint32_t kBackground = 0xFF12'0C0Au;  // RGBA 10, 12, 18
    static constexpr std::uint32_t kFill = 0xFF6B'461Cu;        // 40, 110, 170 at 150/255 over it
    static constexpr std::uint32_t kLine = 0xFFFF'DC78u;        // 120, 220, 255

    // Paints `points` (0 at the bottom to `top` at the top) across `width` × `height` pixels.
    // Returns boxes, at most one per kColumnsPerBox columns, covering every pixel that changed:
    // all of the image when its size changed.
    std::vector<Box> paint(std::span<const std::uint8_t> points, std::uint8_t top, int width, int height);

    // Row after row, RGBA.
    std::span<const std::uint32_t> pixels() const { return pixels_; }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    std::vector<int> line_rows(std::span<const std::uint8_t> points, std::uint8_t top) const;

    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint32_t> pixels_;
    std::vector<std::uint32_t> before_;
};
