#include <limits>

#include "common/text_file.hpp"
#include "database/memory_rows.hpp"
#include "database/number_text.hpp"
#include "database/settings_rows.hpp"
#include "database/sql_text.hpp"
#include "database/station_db.hpp"
#include "database/station_rows.hpp"
#include "database/text_file.hpp"

namespace StationDb {
namespace {

// Fields joined with ";", each already in its written form.
std::string csv_line(std::initializer_list<std::string> fields) {
    std::string line;
    for (const std::string& field : fields) {
        if (&field != fields.begin()) line.push_back(';');
        line += field;
    }
    return line;
}

std::string_view field_or_empty(const std::vector<std::string>& fields, std::size_t index) {
    return index < fields.size() ? std::string_view(fields[index]) : std::string_view();
}

// Writes the header and one line per row; returns the first write failure. Rows that could not
// be read leave the file at `path` untouched: an unreadable database must not replace the last
// good backup with an empty one.
template <typename Rows, typename Format>
Status write_csv(const std::string& path, const char* header, const Result<Rows>& rows, Format format) {
    if (!rows) return Error{rows.error()};
    TextFileWriter file(path);
    file.write_line(header);
    for (const auto& row : rows.value()) {
        if (!file.ok()) break;
        file.write_line(format(row));
    }
    return file.close();
}

// Replaces a whole table with the records of a file in one transaction: nothing changes unless
// the file reads, the old rows go and the commit succeeds. Single failed rows are left out
// silently.
template <typename InsertRecord>
Status replace_table_from_csv(const std::string& path, const char* delete_sql, const char* insert_sql,
                              InsertRecord insert_record) {
    const auto text = read_utf8_file(path);
    if (!text) return Error{text.error()};
    auto connection = open_connection();
    if (!connection) return Error{connection.error()};
    auto transaction = Transaction::begin(connection.value());
    if (!transaction) return Error{transaction.error()};
    {
        // A table that cannot be emptied (another writer holding the lock past the busy timeout)
        // would end up with the old rows, or old and new mixed, under a success message.
        if (Status emptied = connection.value().execute(delete_sql); !emptied) return emptied;
        // Without a usable table nothing could be stored: report it rather than success.
        auto insert = connection.value().prepare(insert_sql);
        if (!insert) return Error{insert.error()};
        for (std::string_view record : csv_records_after_header(text.value()))
            insert_record(insert.value(), split_csv_line(record));
    }
    return transaction.value().commit();
}

}  // namespace

Status export_settings_csv(const std::string& path) {
    return write_csv(path, "key;value", read_settings(), [](const auto& setting) {
        return csv_line({escape_csv_field(setting.first), escape_csv_field(setting.second)});
    });
}

Status import_settings_csv(const std::string& path) {
    const auto text = read_utf8_file(path);
    if (!text) return Error{text.error()};
    // Line by line on purpose: a line that fails leaves the ones before it applied. A failure is
    // never the line's own doing (key and value are any texts): the database cannot be opened,
    // is not one or stays locked, and every further line would fail the same way, the window
    // frozen meanwhile, so the import stops there and says why rather than report success.
    for (std::string_view record : csv_records_after_header(text.value())) {
        const std::vector<std::string> fields = split_csv_line(record);
        if (fields.size() < 2) continue;
        auto connection = open_connection();
        if (!connection) return Error{connection.error()};
        auto upsert = connection.value().prepare(Sql::upsert_setting);
        if (!upsert) return Error{upsert.error()};
        if (Status written = upsert_setting(upsert.value(), fields[0], fields[1]); !written) return written;
    }
    return {};
}

Status export_memories_csv(const std::string& path) {
    return write_csv(path, "category;name;frequency;mode;is_data;filter;preamp", read_memories(),
                     [](const MemoryRecord& memory) {
                         return csv_line({escape_csv_field(memory.category), escape_csv_field(memory.name),
                                          std::to_string(memory.frequency), mode_text(memory.mode),
                                          memory.is_data ? "1" : "0", std::to_string(memory.filter),
                                          std::to_string(memory.preamp)});
                     });
}

Status import_memories_csv(const std::string& path) {
    return replace_table_from_csv(
        path, "DELETE FROM memories", Sql::insert_memory, [](Statement& insert, const std::vector<std::string>& fields) {
            if (fields.size() < 4) return;
            const MemoryRow row{
                fields[0],
                fields[1],
                parse_unsigned<std::uint64_t>(fields[2]).value_or(0),
                fields[3],
                parse_int32(field_or_empty(fields, 4)).value_or(0),
                static_cast<std::int64_t>(parse_unsigned<std::uint8_t>(field_or_empty(fields, 5)).value_or(1)),
                static_cast<std::int64_t>(parse_unsigned<std::uint8_t>(field_or_empty(fields, 6)).value_or(0)),
            };
            (void)insert_memory_row(insert, row);
        });
}

Status export_schedule_csv(const std::string& path) {
    auto connection = open_connection();
    if (!connection) return Error{connection.error()};
    auto statement = connection.value().prepare(Sql::select_stations);
    if (!statement) return Error{statement.error()};

    TextFileWriter file(path);
    file.write_line("frequency;station;time;language;target");
    // An error while stepping ends the rows; what was written stands.
    while (file.ok() && statement.value().step() == Statement::Step::Row) {
        const auto station = read_station(statement.value());
        if (!station) continue;
        file.write_line(csv_line({std::to_string(station->frequency), escape_csv_field(station->station),
                                  escape_csv_field(station->time), escape_csv_field(station->language),
                                  escape_csv_field(station->target)}));
    }
    return file.close();
}

Status import_schedule_csv(const std::string& path) {
    return replace_table_from_csv(
        path, "DELETE FROM eibi", Sql::insert_station, [](Statement& insert, const std::vector<std::string>& fields) {
            if (fields.size() < 5) return;
            const StationRow row{parse_unsigned<std::uint64_t>(fields[0]).value_or(0), fields[1], fields[2], fields[3],
                                 fields[4]};
            (void)insert_station_row(insert, row);
        });
}

}  // namespace StationDb
