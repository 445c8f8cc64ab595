#pragma once
// Byte-to-text decoding for files that may not be UTF-8.
#include <string>
#include <string_view>

namespace StationDb {


// UTF-8 bytes are kept as they are; anything else is read as Windows-1252 (which decodes
// ISO-8859-1 text the same), so the accents of a Latin-1 schedule file survive instead of
// turning into replacement characters.
std::string decode_utf8_or_windows_1252(std::string bytes);

}  // namespace StationDb
