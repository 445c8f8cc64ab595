/*
 * Copies stored texts into the application's fields and writes single settings back at once. The
 * flags are assigned even when their key is missing, which turns them off, while the address and
 * port keep what they held.
 */
#include "app/extra_settings.hpp"

#include "app/radio_app.hpp"
#include "common/decimal.hpp"

namespace {

// The pointer refers into the map, so it must not outlive it; null means the key is missing.
const std::string* find(const SettingsMap& settings, const char* key) {
    const auto it = settings.find(key);
    return it == settings.end() ? nullptr : &it->second;
}

// Only the exact text "1" turns an option on, as for the other flags.
bool flag(const SettingsMap& settings, const char* key) {
    const std::string* stored = find(settings, key);
    return stored && *stored == "1";
}

void text(const SettingsMap& settings, const char* key, std::string& field) {
    const std::string* stored = find(settings, key);
    if (stored && !stored->empty()) field = *stored;
}

}  // namespace

void apply_extra_settings(RadioApp& app, const SettingsMap& settings) {
    app.rig_control.enabled = flag(settings, extra_key::rigctl_enabled);
    text(settings, extra_key::rigctl_address, app.rig_control.address);
    text(settings, extra_key::rigctl_port, app.rig_control.port);
    app.auto_reconnect = flag(settings, extra_key::auto_reconnect);
    // A missing key leaves the limit alone, but text that does not parse resets it to
    // kDefaultTransmitLimit.
    if (const std::string* limit = find(settings, extra_key::tx_timeout_s))
        app.transmission.limit_seconds = parse_unsigned<std::uint32_t>(*limit).value_or(kDefaultTransmitLimit);
}

void save_extra_setting(const char* key, const std::string& value) { (void)StationDb::save_settings({{key, value}}); }

void save_extra_flag(const char* key, bool value) { save_extra_setting(key, value ? "1" : "0"); }
