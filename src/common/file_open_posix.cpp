// File names are bytes here, UTF-8 as the program holds them.
#include "common/file_path.hpp"

std::FILE* open_file(std::string_view utf8_path, const char* mode) {
    return std::fopen(std::string(utf8_path).c_str(), mode);
}
