#pragma once
// Splits text into lines at line feeds, dropping a carriage return just before each one. A last
// line without a line feed counts; the empty rest after a final line feed does not.
#include <string_view>
#include <vector>

namespace StationDb {

inline std::string_view without_trailing_carriage_return(std::string_view line) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
}

inline std::vector<std::string_view> split_lines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        if (end == std::string_view::npos) {
            lines.push_back(text);
            break;
        }
        lines.push_back(without_trailing_carriage_return(text.substr(0, end)));
        text.remove_prefix(end + 1);
    }
    return lines;
}

}  // namespace StationDb
