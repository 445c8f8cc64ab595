// Debian's font packages: DejaVu, Noto Color Emoji and Symbola.
#include "gui/fonts/font_files.hpp"

#include <filesystem>

std::string font_file(const std::string& file_name) {
    static const char* const kFolders[] = {
        "/usr/share/fonts/truetype/dejavu/",
        "/usr/share/fonts/truetype/noto/",
        "/usr/share/fonts/truetype/ancient-scripts/",
    };
    for (const char* folder : kFolders) {
        // The folders end in a slash, so plain concatenation gives the full path.
        const std::string path = folder + file_name;
        // With an error code the check returns false for a missing or unreadable path instead of
        // throwing, and the search goes on.
        std::error_code absent;
        if (std::filesystem::is_regular_file(path, absent)) return path;
    }
    return {};
}
