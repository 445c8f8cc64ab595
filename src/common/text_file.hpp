#pragma once
// Reading a whole text file that must be UTF-8, with the system's own error descriptions.
#include <cstddef>
#include <string>

#include "common/result.hpp"

// Files the operator points the program at are read whole on the interface thread: anything
// larger than this is refused rather than read (the schedule download has the same limit).
inline constexpr std::size_t kMaxTextFileBytes = std::size_t{64} << 20;

// The file's text; an error for a file that cannot be read, is above kMaxTextFileBytes or is not
// valid UTF-8.
Result<std::string> read_utf8_file(const std::string& path);
