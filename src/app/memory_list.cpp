/*
 * Groups stored memories, matches them to a frequency and formats them for display.
 */
#include "app/memory_list.hpp"

#include <cstdio>

namespace {
constexpr std::uint64_t kOnFrequency = 1'000;
}

MemoryGroups group_by_category(const std::vector<MemoryRecord>& memories) {
    MemoryGroups groups;
    // The groups point into `memories`: they are valid only while that vector lives and its
    // elements stay in place.
    for (const MemoryRecord& memory : memories) groups[memory.category].push_back(&memory);
    return groups;
}

bool on_frequency(std::uint64_t memory_hz, std::uint64_t radio_hz) {
    // Smaller from larger, as an unsigned difference would wrap below zero.
    const std::uint64_t distance = memory_hz > radio_hz ? memory_hz - radio_hz : radio_hz - memory_hz;
    return distance <= kOnFrequency;
}

std::string memory_tag(const MemoryRecord& memory) {
    return std::string("[") + StationDb::mode_text(memory.mode) + (memory.is_data ? "-D" : "") + " / FIL" +
           std::to_string(memory.filter) + " / AMP" + std::to_string(memory.preamp) + "]";
}

std::string manager_megahertz(std::uint64_t hz) {
    char text[40];
    // The width of 7 counts the point and decimals: 7100000 Hz gives "007.100 MHz".
    std::snprintf(text, sizeof text, "%07.3f MHz", static_cast<double>(hz) / 1e6);
    return text;
}
