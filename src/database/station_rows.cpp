/*
 * Maps eibi rows to structs and back by position alone: columns 0-4 on reading and parameters
 * ?1-?5 on writing share one field order, which the SQL must keep.
 */
#include "database/station_rows.hpp"

namespace StationDb {

std::optional<EibiStation> read_station(const Statement& row) {
    const auto frequency = row.integer(0);
    auto station = row.text(1);
    auto time = row.text(2);
    auto language = row.text(3);
    auto target = row.text(4);
    // The sign is checked before the cast, which would turn -1 into 18446744073709551615.
    if (!frequency || *frequency < 0 || !station || !time || !language || !target) return std::nullopt;
    return EibiStation{static_cast<std::uint64_t>(*frequency), std::move(*station), std::move(*time),
                       std::move(*language), std::move(*target)};
}

Status insert_station_row(Statement& insert, const StationRow& row) {
    Status outcome = insert.bind_unsigned(1, row.frequency);
    if (outcome) outcome = insert.bind_text(2, row.station);
    if (outcome) outcome = insert.bind_text(3, row.time);
    if (outcome) outcome = insert.bind_text(4, row.language);
    if (outcome) outcome = insert.bind_text(5, row.target);
    if (outcome) outcome = insert.run();
    // Reached after a failure too, so the statement can take the next row.
    insert.reset();
    return outcome;
}

}  // namespace StationDb
