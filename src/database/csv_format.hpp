#pragma once
// Fields and records of the ";"-separated backup files.
#include <string>
#include <string_view>
#include <vector>

namespace StationDb {

// Quotes the text (doubling its quotes) when it holds ";", a quote, a carriage return or a line feed.
std::string escape_csv_field(std::string_view text);

// Cuts one record into fields. A quote toggles quoting anywhere in a field; "" inside quotes is
// one quote; ";" separates fields outside quotes. Always at least one field; nothing trimmed.
std::vector<std::string> split_csv_line(std::string_view line);

// The records of a file after its first line, which is the header and is dropped unread. A
// record is one line (a carriage return before its line feed is removed), except that a field
// opening with a quote carries on across line feeds up to its closing quote, so an exported field
// holding a line break stays whole. A quote that is never closed, or that stands inside a field
// (12" in a hand-edited name), keeps quoting on only to the end of its own line, so it cannot
// swallow the lines after it. The empty rest after a final line feed is not a record.
std::vector<std::string_view> csv_records_after_header(std::string_view text);

}  // namespace StationDb
