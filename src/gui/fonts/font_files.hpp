#pragma once
// Where the interface's font files are found. One implementation per platform.
#include <string>

// The UTF-8 path of the font file named `file_name` ("DejaVuSans.ttf"), or empty when none of
// the places the platform keeps fonts in has it.
std::string font_file(const std::string& file_name);
