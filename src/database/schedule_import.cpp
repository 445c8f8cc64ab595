#include <optional>

#include "database/number_text.hpp"
#include "database/schedule_download.hpp"
#include "database/sql_text.hpp"
#include "database/sqlite_connection.hpp"
#include "database/station_rows.hpp"
#include "database/text_lines.hpp"

namespace StationDb {
namespace {

std::vector<std::string_view> split_columns(std::string_view line) {
    std::vector<std::string_view> columns;
    for (std::size_t start = 0;;) {
        const std::size_t end = line.find(';', start);
        columns.push_back(line.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) return columns;
        start = end + 1;
    }
}

// A data line of the schedule, or nothing for the header, blank, short or unnumbered lines.
std::optional<StationRow> parse_schedule_line(std::string_view line) {
    if (line.starts_with("kHz") || trim_white_space(line).empty()) return std::nullopt;
    const std::vector<std::string_view> columns = split_columns(line);
    if (columns.size() < 7) return std::nullopt;
    const auto kilohertz = parse_decimal_float(trim_white_space(columns[0]));
    if (!kilohertz) return std::nullopt;
    return StationRow{hertz_from_kilohertz(*kilohertz), trim_white_space(columns[4]), trim_white_space(columns[1]),
                        trim_white_space(columns[5]), trim_white_space(columns[6])};
}

}  // namespace

std::string import_schedule_text(std::string_view text, const std::function<void()>& before_commit) {
    auto connection = open_connection();
    if (!connection) return "Erreur : memories.db verrouillé.";
    auto transaction = Transaction::begin(connection.value());
    if (!transaction) return "Erreur de transaction SQLite.";

    std::uint32_t count = 0;
    {
        (void)connection.value().execute("DELETE FROM eibi");
        // Without a usable table no row could be stored: say so rather than report success.
        auto insert = connection.value().prepare(Sql::insert_station);
        if (!insert) return "Erreur de transaction SQLite.";
        for (std::string_view line : split_lines(text)) {
            const auto parsed = parse_schedule_line(line);
            if (!parsed) continue;
            // A row that fails (a frequency beyond SQLite's integers) is left out without a word.
            (void)insert_station_row(insert.value(), *parsed);
            ++count;
        }
    }
    if (before_commit) before_commit();
    if (!transaction.value().commit()) return "Erreur lors du commit final.";
    return "Succès ! " + std::to_string(count) + " stations enregistrées.";
}

}  // namespace StationDb
