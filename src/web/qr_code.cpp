/*
 * Encodes text with libqrencode, version 0 asking for the smallest symbol that fits, and copies
 * the modules into a QrCode.
 */
#include "web/qr_code.hpp"

#include <qrencode.h>

#include <memory>
#include <string>

std::optional<QrCode> make_qr_code(std::string_view text) {
    const std::string terminated(text);
    // Medium error correction: still read from a screen at an angle.
    std::unique_ptr<QRcode, void (*)(QRcode*)> encoded(
        QRcode_encodeString(terminated.c_str(), 0, QR_ECLEVEL_M, QR_MODE_8, 1), QRcode_free);
    if (!encoded) return std::nullopt;
    QrCode code;
    code.size = encoded->width;
    code.dark.resize(static_cast<std::size_t>(code.size * code.size));
    // Bit 0 alone says dark; the other bits tell the module's role.
    for (std::size_t i = 0; i < code.dark.size(); ++i) code.dark[i] = (encoded->data[i] & 1) != 0;
    return code;
}
