#include "app/csv_actions.hpp"

#include <charconv>
#include <optional>
#include <string_view>

#include "app/radio_app.hpp"
#include "common/decimal.hpp"

namespace {

struct TableBackup {
    std::string CsvForm::*path;
    Status (*export_file)(const std::string&);
    Status (*import_file)(const std::string&);
    const char* exported;
    const char* imported;
    void (*after_import)(RadioApp&);
};

// An optional sign, then decimal digits only, within the signed 64-bit range.
std::optional<std::int64_t> parse_signed(std::string_view text) {
    if (text.starts_with('+')) {
        text.remove_prefix(1);
        if (text.starts_with('-')) return std::nullopt;
    }
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Four of the restored keys reach the running application at once; the others wait in the table
// (and the snapshot at exit writes the running values over the persisted ones).
void apply_restored_settings(RadioApp& app) {
    const SettingsMap settings = StationDb::load_settings();
    const auto value = [&](const char* key) -> const std::string* {
        const auto it = settings.find(key);
        return it == settings.end() ? nullptr : &it->second;
    };
    if (const std::string* port = value("port_name")) app.link.port_name = *port;
    if (const std::string* speed = value("baud_rate"))
        if (const auto baud = parse_unsigned<std::uint32_t>(*speed)) app.link.baud_rate = *baud;
    if (const std::string* frequency = value("frequency"))
        if (const auto hz = parse_signed(*frequency)) app.set_frequency(*hz);
    if (const std::string* lock = value("tx_lock")) app.tx_lock = *lock == "1";
}

void refresh_schedule_lists(RadioApp& app) { app.refresh_lookups(); }

// In the order of CsvTable.
const TableBackup kBackups[] = {
    {&CsvForm::settings_path, StationDb::export_settings_csv, StationDb::import_settings_csv,
     "Réglages exportés !", "Réglages importés !", apply_restored_settings},
    {&CsvForm::memories_path, StationDb::export_memories_csv, StationDb::import_memories_csv,
     "Mémoires exportées !", "Mémoires restaurées !", [](RadioApp& app) { app.reload_memories(); }},
    {&CsvForm::schedule_path, StationDb::export_schedule_csv, StationDb::import_schedule_csv, "EiBi exportée !",
     "EiBi importée !", refresh_schedule_lists},
};

const TableBackup& backup_of(CsvTable table) { return kBackups[static_cast<std::size_t>(table)]; }

// The status line: the success text, or the error behind a tab.
bool report(RadioApp& app, const Status& outcome, const char* success) {
    app.csv.status = outcome ? std::string(success) : "\tErreur : " + outcome.error();
    return outcome.ok();
}

}  // namespace

std::string& csv_path(CsvForm& form, CsvTable table) { return form.*backup_of(table).path; }

void export_csv(RadioApp& app, CsvTable table) {
    const TableBackup& backup = backup_of(table);
    report(app, backup.export_file(app.csv.*backup.path), backup.exported);
}

void import_csv(RadioApp& app, CsvTable table) {
    const TableBackup& backup = backup_of(table);
    if (report(app, backup.import_file(app.csv.*backup.path), backup.imported)) backup.after_import(app);
}
