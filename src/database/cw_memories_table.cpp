/*
 * Loads and stores the CW memory texts, one table row per slot. The table counts slots from 1 and
 * the program from 0, so reading subtracts one and saving adds one.
 */
#include "database/station_db.hpp"

namespace StationDb {

// The texts passed in serve as defaults: a slot without a usable row keeps its own.
Result<CwMemoryTexts> read_cw_memories(CwMemoryTexts texts) {
    auto connection = open_connection();
    if (!connection) return Error{connection.error()};
    auto statement = connection.value().prepare("SELECT slot, text FROM cw_memories");
    if (!statement) return Error{statement.error()};
    Statement::Step step;
    while ((step = statement.value().step()) == Statement::Step::Row) {
        const auto slot = statement.value().integer(0).value_or(0);
        auto text = statement.value().text(1);
        // A slot that does not read as an integer becomes 0 and is skipped by the range check,
        // which also keeps the index inside the array.
        if (slot >= 1 && slot <= static_cast<std::int64_t>(kCwMemoryCount) && text) texts[slot - 1] = std::move(*text);
    }
    if (step == Statement::Step::Error) return Error{connection.value().error_text()};
    return texts;
}

Status save_cw_memory(std::size_t slot, std::string_view text) {
    if (slot >= kCwMemoryCount) return Error{"mémoire CW inexistante"};
    auto connection = open_connection();
    if (!connection) return Error{connection.error()};
    auto upsert = connection.value().prepare(
        "INSERT INTO cw_memories (slot, text) VALUES (?1, ?2) ON CONFLICT(slot) DO UPDATE SET text = excluded.text");
    // From here the first failure is kept and the later steps are skipped.
    if (!upsert) return Error{upsert.error()};
    Status written = upsert.value().bind_integer(1, static_cast<std::int64_t>(slot + 1));
    if (written) written = upsert.value().bind_text(2, text);
    if (written) written = upsert.value().run();
    return written;
}

}  // namespace StationDb
