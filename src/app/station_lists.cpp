/*
 * Picks the memories close to a frequency and builds the text and search address the lists use,
 * from the arguments alone.
 */
#include "app/station_lists.hpp"

#include <cstdio>

namespace {
constexpr std::uint64_t kNearby = 2'000;
}

// The width of 6 counts the dot and pads with zeros: 6 070 000 Hz gives 06.070.
std::string list_mhz(std::uint64_t hz) {
    char text[32];
    std::snprintf(text, sizeof text, "%06.3f", static_cast<double>(hz) / 1e6);
    return text;
}

std::vector<const MemoryRecord*> nearby_memories(const std::vector<MemoryRecord>& memories, std::uint64_t hz) {
    std::vector<const MemoryRecord*> near;
    for (const MemoryRecord& memory : memories) {
        // The smaller is taken from the larger because an unsigned difference the other way would
        // wrap to a huge distance.
        const std::uint64_t distance = memory.frequency > hz ? memory.frequency - hz : hz - memory.frequency;
        if (distance <= kNearby) near.push_back(&memory);
    }
    // The pointers refer into the caller's vector and hold only until it changes.
    return near;
}

std::string encode_query(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    for (const char c : text) {
        // Unsigned, so that a byte such as 0xC3 indexes kHex with 12 and 3, giving %C3.
        const auto byte = static_cast<unsigned char>(c);
        const bool plain = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') ||
                           byte == '-' || byte == '.' || byte == '_' || byte == '~';
        if (plain) encoded += c;
        else if (byte == ' ') encoded += '+';
        else {
            encoded += '%';
            encoded += kHex[byte >> 4];
            encoded += kHex[byte & 0x0F];
        }
    }
    return encoded;
}

std::string station_search_url(std::string_view host, std::string_view name, std::uint64_t hz) {
    const std::string query = std::string(name) + " " + std::to_string(hz / 1000) + " kHz";
    return "https://" + std::string(host) + "/search?q=" + encode_query(query);
}
