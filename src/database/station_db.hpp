#pragma once
// Storage on memories.db in the working directory. Stateless: every operation opens its own
// connection, works and closes it, so no connection is ever shared between threads.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "common/channel.hpp"
#include "common/repaint.hpp"
#include "common/result.hpp"

struct MemoryRecord {
    std::int32_t id = 0;
    std::string category;
    std::string name;
    std::uint64_t frequency = 0;
    std::uint8_t mode = 2;
    bool is_data = false;
    std::uint8_t filter = 1;
    std::uint8_t preamp = 0;
    bool operator==(const MemoryRecord&) const = default;
};

struct EibiStation {
    std::uint64_t frequency = 0;
    std::string station;
    std::string time;
    std::string language;
    std::string target;
    bool operator==(const EibiStation&) const = default;
};

using SettingsMap = std::unordered_map<std::string, std::string>;
using SettingsPairs = std::vector<std::pair<std::string, std::string>>;

namespace StationDb {

// Creates, migrates and seeds memories.db; returns every memory (empty on any failure).
std::vector<MemoryRecord> initialize_database();

// Mode code <-> mode text of the memories table ("LSB", "USB", "AM", "CW", "FM"; unknown -> AM).
const char* mode_text(std::uint8_t mode);
std::uint8_t mode_from_text(std::string_view text);

// The whole settings table; empty on failure.
SettingsMap load_settings();
// All pairs in one transaction, or none of them.
Status save_settings(const SettingsPairs& pairs);

// Schedule entries within +-2 kHz of the frequency, ascending.
std::vector<EibiStation> stations_near(std::uint64_t frequency);
// Schedule search: empty text -> +-100 kHz, a number -> +-10 kHz around it in kHz, else by name.
std::vector<EibiStation> search_stations(std::string_view text, std::uint64_t frequency);
// Whether a daily UTC span such as "2300-0100" covers hour:minute.
bool is_on_air(std::string_view time, unsigned hour, unsigned minute);

// Downloads the schedule and replaces table eibi in one transaction, sending progress texts.
// Runs on its own thread; every delivered text is followed by a repaint request.
void download_schedule(Sender<std::string> progress, RepaintRequest repaint);

}  // namespace StationDb
