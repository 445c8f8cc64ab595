/*
 * Maps a request path to one of three files embedded in the program, by exact match.
 */
#include "web/page_files.hpp"

#include <array>
#include <utility>

// Filled at build time from src/web/page (embed_files.cmake).
namespace page_data {
extern const std::string_view index_html;
extern const std::string_view style_css;
extern const std::string_view app_js;
}  // namespace page_data

std::optional<PageFile> page_file(std::string_view path) {
    // The entries are views of the embedded data, so building the table and returning a copy
    // duplicates no file contents.
    const std::array<std::pair<std::string_view, PageFile>, 3> files = {{
        {"/", {"text/html; charset=utf-8", page_data::index_html}},
        {"/style.css", {"text/css; charset=utf-8", page_data::style_css}},
        {"/app.js", {"text/javascript; charset=utf-8", page_data::app_js}},
    }};
    for (const auto& [known, file] : files)
        if (path == known) return file;
    return std::nullopt;
}
