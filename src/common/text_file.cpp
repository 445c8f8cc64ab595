#include "common/text_file.hpp"

#include <cerrno>
#include <cstdio>
#include <system_error>

#include "common/utf8.hpp"

Result<std::string> read_utf8_file(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return Error{std::system_category().message(errno)};
    std::string bytes;
    char buffer[1 << 16];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.append(buffer, got);
    const int read_error = std::ferror(file) ? errno : 0;
    std::fclose(file);
    if (read_error != 0) return Error{std::system_category().message(read_error)};
    if (!is_valid_utf8(bytes)) return Error{"le fichier n'est pas un texte UTF-8 valide"};
    return bytes;
}
