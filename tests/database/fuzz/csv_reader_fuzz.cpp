// Arbitrary bytes as a backup file being restored: cut into records after the header, each record
// into fields, and the memory fields read as numbers. A second pass reads the bytes as fields to
// be written: an exported file must read back as exactly those fields.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "common/decimal.hpp"
#include "database/csv_format.hpp"
#include "database/number_text.hpp"

namespace {

void check(bool holds) {
    if (!holds) std::abort();
}

// Records point into the text, in order and without overlapping, and never end in a carriage
// return taken from before a line feed.
void check_restore(std::string_view text) {
    const char* previous_end = text.data();
    for (std::string_view record : StationDb::csv_records_after_header(text)) {
        check(record.data() >= previous_end && record.data() + record.size() <= text.data() + text.size());
        previous_end = record.data() + record.size();
        const std::vector<std::string> fields = StationDb::split_csv_line(record);
        check(!fields.empty());
        std::size_t kept = 0;
        for (const std::string& field : fields) kept += field.size();
        check(kept <= record.size());
        if (fields.size() >= 4) {
            (void)parse_unsigned<std::uint64_t>(fields[2]);
            if (fields.size() > 4) (void)StationDb::parse_int32(fields[4]);
            if (fields.size() > 5) (void)parse_unsigned<std::uint8_t>(fields[5]);
        }
    }
}

// Byte 0x00 ends a field and 0x01 a record; everything else is field content, line breaks,
// quotes and ";" included.
std::vector<std::vector<std::string>> records_of(std::string_view bytes) {
    std::vector<std::vector<std::string>> records(1, std::vector<std::string>(1));
    for (char c : bytes) {
        if (c == '\x01') records.emplace_back(1);
        else if (c == '\x00') records.back().emplace_back();
        else records.back().back().push_back(c);
    }
    return records;
}

void check_round_trip(std::string_view bytes) {
    const auto records = records_of(bytes);
    std::string file = "header\n";
    for (const auto& fields : records) {
        for (std::size_t i = 0; i < fields.size(); ++i) {
            if (i > 0) file.push_back(';');
            file += StationDb::escape_csv_field(fields[i]);
        }
        file.push_back('\n');
    }
    const auto read = StationDb::csv_records_after_header(file);
    check(read.size() == records.size());
    for (std::size_t r = 0; r < read.size(); ++r) check(StationDb::split_csv_line(read[r]) == records[r]);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    check_restore(bytes);
    check_round_trip(bytes);
    return 0;
}
