/*
 * Stores, lists, changes and deletes the rows of the memories table, each operation on a
 * connection of its own. Writes pack their values into a MemoryRow and share one binding routine,
 * so the column order is kept in one place. Reads turn rows back into records, replacing odd mode,
 * filter and preamp values with defaults but dropping rows whose key columns do not read.
 */
#include <array>
#include <limits>

#include "database/memory_rows.hpp"
#include "database/sql_text.hpp"
#include "database/station_db.hpp"

namespace StationDb {
namespace {

struct ModeName {
    ic7300::Mode mode;
    const char* text;
};

using ic7300::Mode;
// Used in both directions, so a text written for one of these modes reads back as the same mode.
constexpr std::array<ModeName, 5> mode_names{
    {{Mode::lsb, "LSB"}, {Mode::usb, "USB"}, {Mode::am, "AM"}, {Mode::cw, "CW"}, {Mode::fm, "FM"}}};

// Must stay listed in mode_names: mode_text calls itself with this value when a mode is not found,
// and would otherwise never end.
constexpr Mode fallback_mode = Mode::am;

// The row only views category and name, so the caller's texts must outlive it; the mode text is a
// literal and lasts.
MemoryRow row_of(std::string_view category, std::string_view name, std::uint64_t frequency,
                 ic7300::Mode mode, bool is_data, std::uint8_t filter, std::uint8_t preamp) {
    return MemoryRow{category, name, frequency, mode_text(mode), is_data ? 1 : 0, filter, preamp};
}

// Out-of-range values take the fallback instead of being cut to eight bits: 300 with fallback 1
// gives 1, not 44.
std::uint8_t byte_or(std::optional<std::int64_t> value, std::uint8_t fallback) {
    if (value && *value >= 0 && *value <= 255) return static_cast<std::uint8_t>(*value);
    return fallback;
}

// One result row of the listing, or nothing when a column does not read as it must.
std::optional<MemoryRecord> read_memory(const Statement& row) {
    const auto mode = row.text(4);
    const auto id = row.integer(0);
    auto category = row.text(1);
    auto name = row.text(2);
    const auto frequency = row.integer(3);
    // The id is checked before it is narrowed to 32 bits, since a wrapped id could make a later
    // update or delete hit another row. A negative frequency would turn into a huge unsigned one.
    if (!mode || !id || *id < std::numeric_limits<std::int32_t>::min() ||
        *id > std::numeric_limits<std::int32_t>::max() || !category || !name || !frequency || *frequency < 0)
        return std::nullopt;
    MemoryRecord memory;
    memory.id = static_cast<std::int32_t>(*id);
    memory.category = std::move(*category);
    memory.name = std::move(*name);
    memory.frequency = static_cast<std::uint64_t>(*frequency);
    memory.mode = mode_from_text(*mode);
    // Only exactly 1 counts as data; the CSV import can store other numbers, and they read as
    // false.
    memory.is_data = row.integer(5) == 1;
    memory.filter = byte_or(row.integer(6), 1);
    memory.preamp = byte_or(row.integer(7), 0);
    return memory;
}

// Opens a connection, prepares the statement, lets `bind` fill it and runs it.
template <typename Bind>
Status run_on_memories(const char* sql, Bind bind) {
    auto connection = open_connection();
    if (!connection) return Error{connection.error()};
    auto statement = connection.value().prepare(sql);
    if (!statement) return Error{statement.error()};
    // A failed bind returns here, so the statement never runs with a parameter missing.
    if (Status bound = bind(statement.value()); !bound) return bound;
    return statement.value().run();
}

}  // namespace

const char* mode_text(ic7300::Mode mode) {
    for (const ModeName& entry : mode_names)
        if (entry.mode == mode) return entry.text;
    return mode_text(fallback_mode);
}

// The match is exact and case-sensitive: "USB" gives usb, while "usb" or an unknown text from an
// imported file gives the fallback.
ic7300::Mode mode_from_text(std::string_view text) {
    for (const ModeName& entry : mode_names)
        if (text == entry.text) return entry.mode;
    return fallback_mode;
}

Status bind_memory_row(Statement& statement, const MemoryRow& row) {
    // All seven binds run while the list is built, before the loop looks at the first result; the
    // failure returned is the first in column order.
    for (Status bound : {statement.bind_text(1, row.category), statement.bind_text(2, row.name),
                         statement.bind_unsigned(3, row.frequency), statement.bind_text(4, row.mode),
                         statement.bind_integer(5, row.is_data), statement.bind_integer(6, row.filter),
                         statement.bind_integer(7, row.preamp)})
        if (!bound) return bound;
    return {};
}

Status insert_memory_row(Statement& insert, const MemoryRow& row) {
    Status outcome = bind_memory_row(insert, row);
    if (outcome) outcome = insert.run();
    // Reset after a failure too, so that the import can go on with the next record on the same
    // statement.
    insert.reset();
    return outcome;
}

// A row that does not convert is left out, but a stepping error discards the whole list. The CSV
// export relies on that error to leave an existing backup alone.
Result<std::vector<MemoryRecord>> read_memories() {
    auto connection = open_connection();
    if (!connection) return Error{connection.error()};
    auto statement = connection.value().prepare(
        "SELECT id, category, name, frequency, mode, is_data, filter, preamp FROM memories "
        "ORDER BY category ASC, frequency ASC");
    if (!statement) return Error{statement.error()};
    std::vector<MemoryRecord> memories;
    Statement::Step step;
    while ((step = statement.value().step()) == Statement::Step::Row)
        if (auto memory = read_memory(statement.value())) memories.push_back(std::move(*memory));
    // Both the normal end and an error leave the loop, so they are told apart here.
    if (step == Statement::Step::Error) return Error{connection.value().error_text()};
    return memories;
}

// For callers that need no reason: an empty list can mean an empty table or a failed read.
std::vector<MemoryRecord> list_memories() {
    auto memories = read_memories();
    return memories ? std::move(memories).value() : std::vector<MemoryRecord>{};
}

Status insert_memory(std::string_view category, std::string_view name, std::uint64_t frequency,
                     ic7300::Mode mode, bool is_data, std::uint8_t filter, std::uint8_t preamp) {
    const MemoryRow row = row_of(category, name, frequency, mode, is_data, filter, preamp);
    return run_on_memories(Sql::insert_memory, [&](Statement& insert) { return bind_memory_row(insert, row); });
}

Status update_memory(std::int32_t id, std::string_view category, std::string_view name,
                     std::uint64_t frequency, ic7300::Mode mode, bool is_data, std::uint8_t filter,
                     std::uint8_t preamp) {
    const MemoryRow row = row_of(category, name, frequency, mode, is_data, filter, preamp);
    return run_on_memories(
        "UPDATE memories SET category = ?1, name = ?2, frequency = ?3, mode = ?4, is_data = ?5, "
        "filter = ?6, preamp = ?7 WHERE id = ?8",
        [&](Statement& update) {
            // The shared binding fills ?1 to ?7, which is why the id comes last as ?8.
            Status bound = bind_memory_row(update, row);
            return bound ? update.bind_integer(8, id) : bound;
        });
}

Status delete_memory(std::int32_t id) {
    return run_on_memories("DELETE FROM memories WHERE id = ?1",
                           [&](Statement& erase) { return erase.bind_integer(1, id); });
}

}  // namespace StationDb
