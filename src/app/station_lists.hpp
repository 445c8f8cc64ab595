#pragma once
// What the station column shows around the current frequency, and the web search for a station.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "database/station_db.hpp"

// The lists the station column and the memory manager show.
struct StationLists {
    std::vector<MemoryRecord> memories;
    std::string search_text;  // the schedule search as typed
    std::vector<EibiStation> search_results;
    std::vector<EibiStation> probable_stations;  // on the air near the frequency
};

// A frequency in megahertz as the lists show it: 06.070.
std::string list_mhz(std::uint64_t hz);

// Memories within 2 kHz of the frequency, in list order.
std::vector<const MemoryRecord*> nearby_memories(const std::vector<MemoryRecord>& memories, std::uint64_t hz);

// Byte by byte: letters, digits and "-._~" as they are, a space as "+", anything else as %XX.
std::string encode_query(std::string_view text);
// "https://{host}/search?q=" and the encoded "{name} {kHz} kHz".
std::string station_search_url(std::string_view host, std::string_view name, std::uint64_t hz);
