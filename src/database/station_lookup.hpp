#pragma once
// The two schedule lookups that follow every tuning step, on one connection to memories.db that
// stays open with its statements prepared: a step costs neither an open, nor a read of the
// schema, nor a parse of SQL.
//
// One thread only: the object and its connection belong to the thread that uses them (the user
// interface's); the connection is opened without SQLite's own locking. Other connections may
// change the database meanwhile: each lookup runs in a read transaction of its own and ends it,
// so it sees the last schedule committed before it. A search by text gives the same rows at every
// frequency: they are found again only once the text changes or another connection commits.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "database/station_db.hpp"

class StationLookup {
public:
    // Opens nothing yet: the connection is opened by the first lookup.
    StationLookup();
    ~StationLookup();
    StationLookup(const StationLookup&) = delete;
    StationLookup& operator=(const StationLookup&) = delete;

    // Schedule entries within +-2 kHz of the frequency, ascending.
    std::vector<EibiStation> stations_near(std::uint64_t frequency);
    // Schedule search, at most 50 entries, ascending: empty text -> +-100 kHz, a number -> +-10 kHz
    // around it in kHz, else the entries whose name contains the text.
    std::vector<EibiStation> search_stations(std::string_view text, std::uint64_t frequency);

private:
    struct Prepared;

    // The open connection and its statements, opened again when the file was replaced or a step
    // failed; null when memories.db cannot be read (missing, not a database, no table eibi): the
    // next lookup tries again.
    Prepared* prepared();

    std::unique_ptr<Prepared> prepared_;
};
