#pragma once
// The 31 persisted settings: their keys, text forms and defaults.
#include <string>

#include "database/station_db.hpp"

class RadioApp;

// Sets the persisted fields from the stored texts; a missing or unreadable text gives the
// field's default (the per-VFO keys default to the values just restored for the current ones).
void apply_settings(RadioApp& app, const SettingsMap& settings, const std::string& default_port);

// The 31 (key, text) pairs of the current fields, in the order they are written.
SettingsPairs settings_snapshot(const RadioApp& app);
