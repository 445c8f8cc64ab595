#pragma once
// The page's address as a QR code, for a phone's camera.
#include <optional>
#include <string_view>
#include <vector>

struct QrCode {
    int size = 0;             // modules per side
    std::vector<bool> dark;   // row by row
    bool at(int x, int y) const { return dark[static_cast<std::size_t>(y * size + x)]; }
};

// Nothing when the text does not fit in a QR code.
std::optional<QrCode> make_qr_code(std::string_view text);
