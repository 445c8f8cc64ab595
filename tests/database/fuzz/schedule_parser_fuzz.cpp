// Arbitrary bytes as a downloaded schedule file: decoded, cut into lines and each line read as a
// schedule row, as the import does before anything reaches the database.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "common/utf8.hpp"
#include "database/number_text.hpp"
#include "database/schedule_lines.hpp"
#include "database/text_encoding.hpp"
#include "database/text_lines.hpp"

namespace {

void check(bool holds) {
    if (!holds) std::abort();
}

bool lies_within(std::string_view part, std::string_view whole) {
    return part.data() >= whole.data() && part.data() + part.size() <= whole.data() + whole.size();
}

// A stored text is one trimmed column of its own line.
void check_column(std::string_view column, std::string_view line) {
    check(lies_within(column, line));
    check(column.find(';') == std::string_view::npos);
    check(StationDb::trim_white_space(column) == column);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text =
        StationDb::decode_utf8_or_windows_1252(std::string(reinterpret_cast<const char*>(data), size));
    check(is_valid_utf8(text));
    for (std::string_view line : StationDb::split_lines(text)) {
        check(line.find('\n') == std::string_view::npos);
        const auto row = StationDb::parse_schedule_line(line);
        if (!row) continue;
        check(!line.starts_with("kHz"));
        for (std::string_view column : {row->station, row->time, row->language, row->target})
            check_column(column, line);
    }
    return 0;
}
