#pragma once
// The page's own files, built into the program: the page needs nothing else.
#include <optional>
#include <string_view>

struct PageFile {
    std::string_view content_type;
    std::string_view body;
};

// "/" is the page itself; nothing for a path the page does not have.
std::optional<PageFile> page_file(std::string_view path);
