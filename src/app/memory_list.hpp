#pragma once
// How the memory lists present the memories: by category, with the ones on the radio's
// frequency picked out.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "database/station_db.hpp"

// Each distinct category once, in byte order, with its memories in list order (by frequency).
using MemoryGroups = std::map<std::string, std::vector<const MemoryRecord*>>;
MemoryGroups group_by_category(const std::vector<MemoryRecord>& memories);

// A memory is shown as on the air when it lies within 1 kHz of the radio's frequency.
bool on_frequency(std::uint64_t memory_hz, std::uint64_t radio_hz);

// The settings a memory puts on the air: [USB / FIL1 / AMP1], [USB-D / FIL1 / AMP0] in data mode.
std::string memory_tag(const MemoryRecord& memory);
// The frequency as the manager's list shows it: 007.100 MHz.
std::string manager_megahertz(std::uint64_t hz);
