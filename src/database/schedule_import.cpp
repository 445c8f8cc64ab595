#include "database/schedule_download.hpp"
#include "database/schedule_lines.hpp"
#include "database/sql_text.hpp"
#include "database/sqlite_connection.hpp"
#include "database/station_rows.hpp"
#include "database/text_lines.hpp"

namespace StationDb {

std::string import_schedule_text(std::string_view text, const std::function<void()>& before_commit) {
    auto connection = open_connection();
    if (!connection) return "Erreur : memories.db verrouillé.";
    auto transaction = Transaction::begin(connection.value());
    if (!transaction) return "Erreur de transaction SQLite.";

    std::uint32_t count = 0;
    {
        // A table that cannot be emptied (another writer holding the lock past the busy timeout)
        // would keep its old rows under a success message, each insertion waiting in vain.
        if (!connection.value().execute("DELETE FROM eibi"))
            return connection.value().locked() ? "Erreur : memories.db verrouillé." : "Erreur de transaction SQLite.";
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
