#pragma once
// Reading a whole text file that must be UTF-8, with the system's own error descriptions.
#include <string>

#include "common/result.hpp"

Result<std::string> read_utf8_file(const std::string& path);
