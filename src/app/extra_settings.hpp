#pragma once
// Settings kept under keys of their own, outside the snapshot written at exit: each is written
// the moment the operator changes it. At their defaults the program works as it did without them.
#include <string>

#include "database/station_db.hpp"

class RadioApp;

namespace extra_key {
inline constexpr const char* rigctl_enabled = "rigctl_enabled";
inline constexpr const char* rigctl_address = "rigctl_address";
inline constexpr const char* rigctl_port = "rigctl_port";
inline constexpr const char* auto_reconnect = "auto_reconnect";
inline constexpr const char* tx_timeout_s = "tx_timeout_s";
}  // namespace extra_key

// Sets the fields from the stored texts; a missing key, or an empty address or port, keeps the
// default ("0", "127.0.0.1", "4532", "0", "300"). The transmit limit takes any whole number of
// seconds, so that tests can set a few.
void apply_extra_settings(RadioApp& app, const SettingsMap& settings);

// Writes one of them now; a failure leaves the table as it was and is not reported.
void save_extra_setting(const char* key, const std::string& value);
void save_extra_flag(const char* key, bool value);
