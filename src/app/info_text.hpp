#pragma once
// The operator-editable help text kept in info.txt in the working directory.
#include <optional>
#include <string>

extern const char* const kDefaultInfoText;

// Start-up: the file's text; when the file is missing it is created with the default text.
// A file that exists but is not UTF-8 is left alone and the default text is shown.
std::string load_info_text();

// The file's text, or nothing when it cannot be read as UTF-8 (the caller keeps what it shows).
std::optional<std::string> reload_info_text();
