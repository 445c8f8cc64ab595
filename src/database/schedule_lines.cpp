/*
 * Splits one schedule line at its semicolons and picks out the columns that are stored. The pieces
 * are views, so the line's storage must outlive the row.
 */
#include "database/schedule_lines.hpp"

#include <vector>

#include "database/number_text.hpp"

namespace StationDb {
namespace {

std::vector<std::string_view> split_columns(std::string_view line) {
    std::vector<std::string_view> columns;
    for (std::size_t start = 0;;) {
        const std::size_t end = line.find(';', start);
        // The piece after the last semicolon counts too, even when empty: "a;;" gives three
        // columns.
        columns.push_back(line.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) return columns;
        start = end + 1;
    }
}

}  // namespace

std::optional<StationRow> parse_schedule_line(std::string_view line) {
    if (line.starts_with("kHz") || trim_white_space(line).empty()) return std::nullopt;
    const std::vector<std::string_view> columns = split_columns(line);
    if (columns.size() < 7) return std::nullopt;
    const auto kilohertz = parse_decimal_float(trim_white_space(columns[0]));
    if (!kilohertz) return std::nullopt;
    // Fields go in as frequency, station, time, language and target, hence the jumps between
    // columns.
    return StationRow{hertz_from_kilohertz(*kilohertz), trim_white_space(columns[4]), trim_white_space(columns[1]),
                      trim_white_space(columns[5]), trim_white_space(columns[6])};
}

}  // namespace StationDb
