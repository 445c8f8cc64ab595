/*
 * Brings the database file to the shape the program needs, then returns the stored memories.
 * Missing tables are created first, missing columns are added next, and an empty memories table is
 * seeded last. That order matters, because the seeding statement names the added columns and
 * cannot be prepared without them. The steps can be repeated at each start, since they look for
 * what is already there.
 */
#include <array>

#include "database/memory_rows.hpp"
#include "database/sql_text.hpp"
#include "database/station_db.hpp"

namespace StationDb {
namespace {

// Run from first to last: the index needs table eibi to exist. The memories table is created
// without its three later columns, so new files get them through the same migrations as old ones.
constexpr std::array<const char*, 5> schema_statements{
    "CREATE TABLE IF NOT EXISTS memories (id INTEGER PRIMARY KEY AUTOINCREMENT, category TEXT NOT NULL, "
    "name TEXT NOT NULL, frequency INTEGER NOT NULL, mode TEXT NOT NULL);",
    "CREATE TABLE IF NOT EXISTS eibi (id INTEGER PRIMARY KEY AUTOINCREMENT, frequency INTEGER NOT NULL, "
    "station TEXT NOT NULL, time TEXT NOT NULL, language TEXT NOT NULL, target TEXT NOT NULL);",
    "CREATE INDEX IF NOT EXISTS idx_eibi_freq ON eibi(frequency);",
    "CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY, value TEXT NOT NULL);",
    "CREATE TABLE IF NOT EXISTS cw_memories (slot INTEGER PRIMARY KEY, text TEXT NOT NULL);",
};

// The statement runs only when the column is absent from memories, because SQLite's ADD COLUMN has
// no IF NOT EXISTS form.
struct ColumnMigration {
    const char* column;
    const char* statement;
};

// Columns added after the first release; older files get them with these defaults.
constexpr std::array<ColumnMigration, 3> column_migrations{{
    {"is_data", "ALTER TABLE memories ADD COLUMN is_data INTEGER DEFAULT 0;"},
    {"filter", "ALTER TABLE memories ADD COLUMN filter INTEGER DEFAULT 1;"},
    {"preamp", "ALTER TABLE memories ADD COLUMN preamp INTEGER DEFAULT 0;"},
}};

// Frequencies are in hertz, so 2182000 stands for 2182 kHz. The two values between mode and preamp
// are not listed here, because seed() passes the same 0 and 1 for each row.
struct SeedMemory {
    const char* category;
    const char* name;
    std::uint64_t frequency;
    const char* mode;
    std::int64_t preamp;
};

// These texts are stored in each seeded row as its category. Changing one here does not rename
// rows already written to a file.
constexpr const char* emergency = "\U0001F534 URGENCE & SÉCURITÉ HF";
constexpr const char* time_signals = "\u23F0 SIGNAUX HORAIRES";
constexpr const char* aviation = "\u2708\uFE0F AVIATION & VOLMET";
constexpr const char* broadcast = "\U0001F4FB RADIODIFFUSION (SWL)";

// The memories a new (or emptied) table starts with, in insertion order.
constexpr std::array<SeedMemory, 23> seed_memories{{
    {emergency, "Détresse Marine (Fréq d'appel mondiale)", 2182000, "USB", 1},
    {emergency, "ASN / GMDSS d'urgence mondiale", 8414500, "USB", 1},
    {emergency, "Secours Inter-Marine National", 4125000, "USB", 1},
    {time_signals, "WWV Colorado USA (Standard)", 10000000, "AM", 0},
    {time_signals, "WWV Colorado USA (Alternatif)", 5000000, "AM", 0},
    {time_signals, "WWV Colorado USA (DX)", 15000000, "AM", 0},
    {time_signals, "CHU Canada (Heure Française HF)", 7850000, "AM", 0},
    {time_signals, "CHU Canada (Standard)", 3330000, "AM", 0},
    {time_signals, "RWM Moscou Russie", 4996000, "AM", 0},
    {time_signals, "RWM Moscou Russie (DX)", 14996000, "AM", 0},
    {aviation, "Shannon Volmet Irlande (Météo Atlantique)", 5505000, "USB", 0},
    {aviation, "Shannon Volmet (DX)", 8957000, "USB", 0},
    {aviation, "RAF Militaire Volmet Royaume-Uni", 5450000, "USB", 0},
    {aviation, "Gander Volmet Canada", 6604000, "USB", 0},
    {aviation, "Aviation Civile Vol transatlantique", 3476000, "USB", 0},
    {broadcast, "Channel 292 Allemagne (Musique/DX)", 6070000, "AM", 0},
    {broadcast, "Radio Caroline UK (Bateau Pirate)", 3985000, "AM", 0},
    {broadcast, "Radio Taiwan International (FR)", 11995000, "AM", 0},
    {broadcast, "Radio Chine Internationale (Europe)", 13645000, "AM", 0},
    {broadcast, "RFI Afrique (Ondes courtes)", 15300000, "AM", 0},
    {broadcast, "Radio Slovaquie Internationale", 6005000, "AM", 0},
    {broadcast, "The Mighty KBC (Musique rétro/Ondes courtes)", 5960000, "AM", 0},
    {broadcast, "Voice of America (Grandes ondes/SW)", 9900000, "AM", 0},
}};

// In one transaction: a commit of its own for each row would wait for the disk each time, which
// would make the first start of the program visibly slower.
void seed(Connection& connection) {
    auto transaction = Transaction::begin(connection);
    auto insert = connection.prepare(Sql::insert_memory);
    // Returning here drops any open transaction, whose destructor rolls it back. The table stays
    // empty, so the next start tries again.
    if (!transaction || !insert) return;
    for (const SeedMemory& memory : seed_memories)
        (void)insert_memory_row(insert.value(), MemoryRow{memory.category, memory.name, memory.frequency,
                                                          memory.mode, 0, 1, memory.preamp});
    (void)transaction.value().commit();
}

// Creates what is missing and seeds an empty memory table. False when the memory count cannot
// even be asked, in which case nothing is listed either.
bool prepare_tables() {
    auto opened = open_connection();
    if (!opened) return false;
    Connection& connection = opened.value();
    // Failures are ignored at this point. If memories could not be created, preparing the count
    // below fails and the function returns false.
    for (const char* statement : schema_statements) (void)connection.execute(statement);
    // Checking first keeps an up-to-date file from running statements that would fail on a
    // duplicate column.
    for (const ColumnMigration& migration : column_migrations)
        if (!column_exists(connection, migration.column)) (void)connection.execute(migration.statement);

    auto count = connection.prepare("SELECT COUNT(*) FROM memories");
    if (!count) return false;
    std::int64_t memories = 0;
    // COUNT(*) yields a single row, so one step is enough.
    if (count.value().step() == Statement::Step::Row) memories = count.value().integer(0).value_or(0);
    if (memories == 0) seed(connection);
    return true;
}

}  // namespace

// Works on table memories only. It also returns false when the query cannot be prepared; the
// migration that then runs has its own failure ignored.
bool column_exists(Connection& connection, std::string_view column) {
    auto statement = connection.prepare("PRAGMA table_info(memories)");
    if (!statement) return false;
    // table_info gives one row per column of the table, with the column's name at index 1, after
    // its position.
    while (statement.value().step() == Statement::Step::Row)
        if (statement.value().text(1) == column) return true;
    return false;
}

std::vector<MemoryRecord> initialize_database() {
    // The connection used for preparation is closed by the time the memories are listed. An empty
    // result can therefore mean a failed preparation as well as an empty list.
    if (!prepare_tables()) return {};
    return list_memories();
}

}  // namespace StationDb
