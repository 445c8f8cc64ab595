#include "database/csv_format.hpp"

#include "database/text_lines.hpp"

namespace StationDb {
namespace {

// A quote ends a field when a ";", a line break or the end of the text follows it.
bool ends_a_field(std::string_view text, std::size_t quote) {
    const std::string_view rest = text.substr(quote + 1);
    return rest.empty() || rest.front() == ';' || rest.front() == '\n' || rest.starts_with("\r\n");
}

// Answers, at a line feed inside a quoted field, whether that field is closed further on: its
// closing quote is the next quote that is not half of a doubled one, and it must end the field.
// Searches that start inside the stretch a previous search covered reuse its answer, so a whole
// file costs one pass however many lines hold an open quote.
class ClosingQuotes {
public:
    explicit ClosingQuotes(std::string_view text) : text_(text) {}

    bool closed_after(std::size_t line_feed) {
        if (!(line_feed > searched_from_ && line_feed < found_)) {
            searched_from_ = line_feed;
            found_ = next_lone_quote(line_feed + 1);
        }
        return found_ != std::string_view::npos && ends_a_field(text_, found_);
    }

private:
    std::size_t next_lone_quote(std::size_t from) const {
        for (std::size_t at = text_.find('"', from); at != std::string_view::npos; at = text_.find('"', at + 2))
            if (at + 1 >= text_.size() || text_[at + 1] != '"') return at;
        return std::string_view::npos;
    }

    std::string_view text_;
    std::size_t searched_from_ = 0;
    std::size_t found_ = 0;
};

}  // namespace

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

    // Follows the quoting exactly as split_csv_line will, and remembers whether the quote that
    // is open was the first character of its field: only such a field may hold a line break.
    std::vector<std::string_view> records;
    ClosingQuotes closing(text);
    std::size_t start = 0;
    bool quoting = false;
    bool quoted_field = false;
    bool at_field_start = true;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            if (quoting && i + 1 < text.size() && text[i + 1] == '"') {
                ++i;
            } else {
                quoting = !quoting;
                quoted_field = quoting && at_field_start;
            }
            at_field_start = false;
        } else if (c == ';' && !quoting) {
            at_field_start = true;
        } else if (c == '\n' && !(quoted_field && quoting && closing.closed_after(i))) {
            records.push_back(without_trailing_carriage_return(text.substr(start, i - start)));
            start = i + 1;
            quoting = false;
            at_field_start = true;
        } else {
            at_field_start = false;
        }
    }
    if (start < text.size()) records.push_back(text.substr(start));
    return records;
}

}  // namespace StationDb
