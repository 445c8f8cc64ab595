#include "database/csv_format.hpp"

#include "database/text_lines.hpp"

namespace StationDb {

std::string escape_csv_field(std::string_view text) {
    if (text.find_first_of(";\"\r\n") == std::string_view::npos) return std::string(text);
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"') quoted.push_back('"');
        quoted.push_back(c);
    }
    quoted.push_back('"');
    return quoted;
}

// Works on bytes: quotes and ";" are ASCII and never occur inside a multi-byte UTF-8 sequence,
// so this cuts exactly where a walk over Unicode scalar values would.
std::vector<std::string> split_csv_line(std::string_view line) {
    std::vector<std::string> fields;
    std::string field;
    bool quoting = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '"') {
            if (quoting && i + 1 < line.size() && line[i + 1] == '"') {
                field.push_back('"');
                ++i;
            } else {
                quoting = !quoting;
            }
        } else if (c == ';' && !quoting) {
            fields.push_back(std::move(field));
            field.clear();
        } else {
            field.push_back(c);
        }
    }
    fields.push_back(std::move(field));
    return fields;
}

std::vector<std::string_view> csv_records_after_header(std::string_view text) {
    const std::size_t header_end = text.find('\n');
    if (header_end == std::string_view::npos) return {};
    text.remove_prefix(header_end + 1);

    // Every quote flips the quoting state, "" included (it flips it twice), so a line feed ends
    // a record exactly when an even number of quotes precedes it in the record.
    std::vector<std::string_view> records;
    std::size_t start = 0;
    bool quoting = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '"') {
            quoting = !quoting;
        } else if (text[i] == '\n' && !quoting) {
            records.push_back(without_trailing_carriage_return(text.substr(start, i - start)));
            start = i + 1;
        }
    }
    if (start < text.size()) records.push_back(text.substr(start));
    return records;
}

}  // namespace StationDb
