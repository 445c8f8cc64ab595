#include "database/text_encoding.hpp"

#include "common/utf8.hpp"

#include <cstdint>

namespace StationDb {
namespace {

// Windows-1252 code points of the bytes 0x80-0x9F. The five bytes it leaves undefined map to
// the C1 control characters of the same value, as Windows itself decodes them.
constexpr char16_t windows_1252_0x80_to_0x9f[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Every Windows-1252 character lies in the Basic Multilingual Plane: three bytes at most.
void append_utf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

std::string utf8_from_windows_1252(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 8);
    for (char byte : bytes) {
        const auto b = static_cast<unsigned char>(byte);
        append_utf8(out, b >= 0x80 && b < 0xA0 ? windows_1252_0x80_to_0x9f[b - 0x80] : char32_t{b});
    }
    return out;
}

}  // namespace

std::string decode_utf8_or_windows_1252(std::string bytes) {
    if (is_valid_utf8(bytes)) return bytes;
    return utf8_from_windows_1252(bytes);
}

}  // namespace StationDb
