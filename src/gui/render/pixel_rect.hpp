/*
 * Rectangle arithmetic shared by damage tracking and the framebuffer copies.
 */
#pragma once
// A rectangle of framebuffer pixels, top row first: columns [x0, x1), rows [y0, y1).
#include <algorithm>

struct PixelRect {
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;
    int y1 = 0;

    bool empty() const { return x1 <= x0 || y1 <= y0; }
    long area() const { return empty() ? 0 : static_cast<long>(x1 - x0) * (y1 - y0); }
    bool operator==(const PixelRect&) const = default;
};

inline PixelRect intersection(const PixelRect& a, const PixelRect& b) {
    // Rectangles apart give crossed edges, such as x from 8 to 5, which empty() recognizes.
    return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

inline PixelRect bounding_box(const PixelRect& a, const PixelRect& b) {
    // An empty rectangle is not ignored: a default one stretches the result to the origin.
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

inline bool overlap(const PixelRect& a, const PixelRect& b) { return !intersection(a, b).empty(); }
