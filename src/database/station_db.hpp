#pragma once
// Storage on memories.db in the working directory. Stateless: every operation opens its own
// connection, works and closes it, so no connection is ever shared between threads. The schedule
// lookups that follow tuning keep theirs: see station_lookup.hpp.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "common/channel.hpp"
#include "common/ic7300.hpp"
#include "common/repaint.hpp"
#include "common/result.hpp"
#include "database/csv_format.hpp"
#include "database/sqlite_connection.hpp"

struct MemoryRecord {
    std::int32_t id = 0;
    std::string category;
    std::string name;
    std::uint64_t frequency = 0;
    ic7300::Mode mode = ic7300::Mode::am;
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

// ---- Database and schema

// Creates, migrates and seeds memories.db; returns every memory (empty on any failure).
std::vector<MemoryRecord> initialize_database();
// Whether table memories has a column of exactly that name.
bool column_exists(Connection& connection, std::string_view column);

// ---- Memories

// Mode code <-> mode text of the memories table ("LSB", "USB", "AM", "CW", "FM"; unknown -> AM).
const char* mode_text(ic7300::Mode mode);
ic7300::Mode mode_from_text(std::string_view text);

// Every readable memory, by category bytes then frequency; empty on failure.
std::vector<MemoryRecord> list_memories();
// The same, or the error that kept the table from being read: a backup must not take an
// unreadable table for an empty one.
Result<std::vector<MemoryRecord>> read_memories();
Status insert_memory(std::string_view category, std::string_view name, std::uint64_t frequency,
                     ic7300::Mode mode, bool is_data, std::uint8_t filter, std::uint8_t preamp);
// An id that no longer exists changes nothing and is not an error.
Status update_memory(std::int32_t id, std::string_view category, std::string_view name,
                     std::uint64_t frequency, ic7300::Mode mode, bool is_data, std::uint8_t filter,
                     std::uint8_t preamp);
Status delete_memory(std::int32_t id);

// ---- CW keyer memories (M1-M8)

inline constexpr std::size_t kCwMemoryCount = 8;
using CwMemoryTexts = std::array<std::string, kCwMemoryCount>;
// The stored texts by slot; a slot never written keeps the text given for it.
Result<CwMemoryTexts> read_cw_memories(CwMemoryTexts defaults);
// Slot 0-7; written at once.
Status save_cw_memory(std::size_t slot, std::string_view text);

// ---- Settings table

// The whole settings table; empty on failure.
SettingsMap load_settings();
// The same, or the error that kept the table from being read.
Result<SettingsMap> read_settings();
// All pairs in one transaction, or none of them.
Status save_settings(const SettingsPairs& pairs);

// Hosts (with an optional ":port") of the schedule server and of the web search, read from the
// settings keys "eibi_host" and "search_host" when used. A missing, empty or malformed value
// gives the default, so a stored value can never change more of a URL than its host.
std::string schedule_host();
std::string search_host();

// ---- Schedule entries

// Whether a daily UTC span such as "2300-0100" covers hour:minute.
bool is_on_air(std::string_view time, unsigned hour, unsigned minute);

// ---- Schedule download

// Downloads the schedule and replaces table eibi in one transaction, sending progress texts.
// Runs on its own thread; every delivered text is followed by a repaint request.
void download_schedule(Sender<std::string> progress, RepaintRequest repaint);
// Runs download_schedule on a detached thread; false when the thread could not be started.
bool start_schedule_download(Sender<std::string> progress, RepaintRequest repaint);

// ---- CSV backups: each takes the file path and returns the file system's or SQLite's error text.

Status export_settings_csv(const std::string& path);
Status import_settings_csv(const std::string& path);
Status export_memories_csv(const std::string& path);
Status import_memories_csv(const std::string& path);
Status export_schedule_csv(const std::string& path);
Status import_schedule_csv(const std::string& path);

}  // namespace StationDb
