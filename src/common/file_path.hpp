#pragma once
// File names travel through the program as UTF-8 text: what the operator types, what the settings
// hold. The system takes them in its own form (wide characters on Windows); these helpers convert
// at the edge, so that a name with accents opens the same file everywhere.
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

std::filesystem::path path_from_utf8(std::string_view utf8);
std::string utf8_from_path(const std::filesystem::path& path);

// std::fopen for a UTF-8 file name; errno tells why it failed. One implementation per platform.
std::FILE* open_file(std::string_view utf8_path, const char* mode);
