#include "common/text_file.hpp"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "common/file_path.hpp"
#include "common/utf8.hpp"

namespace {

Error too_large() {
    return Error{"le fichier dépasse " + std::to_string(kMaxTextFileBytes >> 20) + " Mio"};
}

}  // namespace

Result<std::string> read_utf8_file(const std::string& path) {
    // The size is known beforehand for a regular file; the reading below also stops at the limit
    // for a file that grows or has no size (a device).
    std::error_code no_size;
    if (const auto size = std::filesystem::file_size(path_from_utf8(path), no_size); !no_size && size > kMaxTextFileBytes)
        return too_large();
    // Windows opens no folder as a file and says "permission denied": the same words everywhere.
    if (std::error_code no_kind; std::filesystem::is_directory(path_from_utf8(path), no_kind))
        return Error{std::generic_category().message(EISDIR)};
    std::FILE* file = open_file(path, "rb");
    if (file == nullptr) return Error{std::generic_category().message(errno)};
    std::string bytes;
    char buffer[1 << 16];
    std::size_t got = 0;
    while (bytes.size() <= kMaxTextFileBytes && (got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        bytes.append(buffer, got);
    const int read_error = std::ferror(file) ? errno : 0;
    std::fclose(file);
    if (read_error != 0) return Error{std::generic_category().message(read_error)};
    if (bytes.size() > kMaxTextFileBytes) return too_large();
    if (!is_valid_utf8(bytes)) return Error{"le fichier n'est pas un texte UTF-8 valide"};
    return bytes;
}
