// The narrow C library calls read names in the ANSI code page, where most accents and every other
// script are lost: the wide call takes the name as it is.
#include <wchar.h>

#include "common/file_path.hpp"
#include "common/wide_text_win32.hpp"

std::FILE* open_file(std::string_view utf8_path, const char* mode) {
    return ::_wfopen(wide_from_utf8(utf8_path).c_str(), wide_from_utf8(mode).c_str());
}
