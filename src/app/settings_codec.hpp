#pragma once
// Every stored setting in one table: its key, its text form and default, and when it is written.
// The 31 saved at exit form the snapshot, written in one transaction as the window closes; the
// others are written the moment the operator changes them. At their defaults the program works
// as it did before they existed.
#include <string>

#include "database/station_db.hpp"

class RadioApp;

enum class SavedWhen { at_exit, when_changed };

namespace setting_key {
inline constexpr const char* rigctl_enabled = "rigctl_enabled";
inline constexpr const char* rigctl_address = "rigctl_address";
inline constexpr const char* rigctl_port = "rigctl_port";
inline constexpr const char* auto_reconnect = "auto_reconnect";
inline constexpr const char* tx_timeout_s = "tx_timeout_s";
inline constexpr const char* callsign = "callsign";
inline constexpr const char* web_enabled = "web_enabled";
inline constexpr const char* web_address = "web_address";
inline constexpr const char* web_port = "web_port";
inline constexpr const char* web_token = "web_token";
}  // namespace setting_key

// Sets every field from the stored texts; a missing or unreadable text gives the field's default
// (the per-VFO keys default to the values just restored for the current ones, an empty network
// address or port keeps its default).
void apply_settings(RadioApp& app, const SettingsMap& settings, const std::string& default_port);

// The 31 (key, text) pairs saved at exit, in the order they are written.
SettingsPairs settings_snapshot(const RadioApp& app);

// Writes one setting saved when changed, as the application holds it now; a failure leaves the
// table as it was and is not reported.
void save_changed_setting(const RadioApp& app, const char* key);
