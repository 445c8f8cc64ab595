#pragma once
// Pixels [x0, x1) × [y0, y1) of a picture.
struct PixelBox {
    int x0, y0, x1, y1;
    bool operator==(const PixelBox&) const = default;
};
