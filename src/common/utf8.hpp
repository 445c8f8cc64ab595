#pragma once
// UTF-8 checks and decoding shared by the text readers and the glyph mapping.
#include <cstdint>
#include <optional>
#include <string_view>

// True when the bytes are well-formed UTF-8 (no overlongs, surrogates or values past U+10FFFF).
bool is_valid_utf8(std::string_view bytes);

// Decodes the scalar value starting at `pos` and advances `pos` past it; nothing when the bytes
// there are not well-formed UTF-8 (`pos` is then left unchanged).
std::optional<char32_t> decode_utf8(std::string_view bytes, std::size_t& pos);

// Appends the UTF-8 form of a scalar value.
void append_utf8(std::string& out, char32_t c);
