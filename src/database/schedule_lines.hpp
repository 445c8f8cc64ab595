#pragma once
// Reading one line of the downloaded schedule file (kHz;time;days;ITU;station;language;target;...).
// Pure text work, kept apart from the import so that it can be exercised on its own.
#include <optional>
#include <string_view>

#include "database/station_rows.hpp"

namespace StationDb {

// The row a data line stands for, its texts pointing into `line`; nothing for the header, a
// blank line, a line of fewer than 7 columns or one whose first column is not a number.
std::optional<StationRow> parse_schedule_line(std::string_view line);

}  // namespace StationDb
