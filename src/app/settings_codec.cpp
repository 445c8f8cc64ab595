/*
 * Converts the application's settings to and from stored text through one table, kSettings. Each
 * row pairs a key with a function that writes a field as text and another that reads it back.
 * apply_settings runs the reading side of every row in table order, through a SettingsReader that
 * supplies a default where the map has no usable text. The writing side is split by SavedWhen:
 * settings_snapshot gathers the at_exit rows, and save_changed_setting saves a when_changed row by
 * its key. Row order matters, because the per-VFO rows take their defaults from fields restored by
 * earlier rows.
 */
#include "app/settings_codec.hpp"

#include <cstdint>
#include <optional>
#include <string_view>

#include "app/radio_app.hpp"
#include "common/decimal.hpp"

namespace {

// Reads one key of the map in each of the four text forms.
class SettingsReader {
public:
    // Only a reference to the map is kept, so the map must outlive the reader; apply_settings
    // holds both for the length of its loop.
    explicit SettingsReader(const SettingsMap& map) : map_(map) {}

    // A stored empty text is returned as it is, and the fallback serves only a missing key. A
    // callsign saved as empty therefore stays empty.
    std::string text(const char* key, const std::string& fallback) const {
        const std::string* stored = find(key);
        return stored ? *stored : fallback;
    }

    // An empty text keeps the default too.
    std::string text_or_default(const char* key, const std::string& fallback) const {
        // Used for the server addresses and ports, where an empty text names nothing to listen on:
        // a stored rig-control port of "" gives "4532".
        const std::string* stored = find(key);
        return stored && !stored->empty() ? *stored : fallback;
    }

    // The rows name T explicitly, so a plain literal default such as 60 is converted to the
    // field's own type instead of making T an int.
    template <typename T>
    T number(const char* key, T fallback) const {
        const std::string* stored = find(key);
        if (!stored) return fallback;
        // Text that parse_unsigned does not accept for T is treated like a missing key: the row's
        // default is used and no error is reported.
        return parse_unsigned<T>(*stored).value_or(fallback);
    }

    // Only the exact text "1" is true.
    bool flag(const char* key, bool fallback) const {
        // The fallback counts only when the key is missing. A stored "true" or an empty text reads
        // as false, even if the fallback is true.
        const std::string* stored = find(key);
        return stored ? *stored == "1" : fallback;
    }

    // Any text other than the four others, "USB" included, reads as USB.
    Mode mode(const char* key, Mode fallback) const {
        const std::string* stored = find(key);
        // A missing key and an unknown text part ways here. With CW restored as the main mode, a
        // missing "mode_b" gives CW, while an unrecognised text under that key gives USB.
        if (!stored) return fallback;
        if (*stored == "LSB") return Mode::lsb;
        if (*stored == "AM") return Mode::am;
        if (*stored == "CW") return Mode::cw;
        if (*stored == "FM") return Mode::fm;
        return Mode::usb;
    }

private:
    // The null pointer lets callers tell a missing key from a stored empty text. Otherwise the
    // result points into the map and is valid only while that entry stays there.
    const std::string* find(const char* key) const {
        const auto it = map_.find(key);
        return it == map_.end() ? nullptr : &it->second;
    }
    const SettingsMap& map_;
};

// Must keep writing "1" for true, the one text that SettingsReader::flag accepts as true.
std::string flag_text(bool value) { return value ? "1" : "0"; }
// The unary plus promotes a std::uint8_t to int, so a gain of 60 is passed on as an int and
// becomes "60"; 32-bit and 64-bit values keep their type.
std::string number_text(auto value) { return std::to_string(+value); }
// These texts have to match the names compared in SettingsReader::mode, because a mode written
// under another name would come back as USB.
std::string mode_text(Mode mode) { return StationDb::mode_text(mode); }

// What a row needs besides the application to restore its field. The rows' lambdas capture
// nothing, so the reader and the default port reach them through this argument. Both members are
// references and are valid only during the apply call.
struct Restore {
    const SettingsReader& read;
    const std::string& default_port;
};

// One stored setting. Plain function pointers are enough because the lambdas have no captures, and
// they let the whole table be a constant array. For a value to survive a save and a restore,
// `apply` must read the form that `text` writes, under the same key.
struct Setting {
    const char* key;
    // Decides which of the two saving functions handles the row; neither touches the other's rows.
    SavedWhen saved;
    std::string (*text)(const RadioApp&);
    void (*apply)(RadioApp&, const Restore&);
};

// One row per key, in the snapshot's order; a row's default may read a row above it.
// clang-format off
const Setting kSettings[] = {
    {"port_name", SavedWhen::at_exit, [](const RadioApp& a) { return a.link.port_name; },
     [](RadioApp& a, const Restore& r) { a.link.port_name = r.read.text("port_name", r.default_port); }},
    {"baud_rate", SavedWhen::at_exit, [](const RadioApp& a) { return number_text(a.link.baud_rate); },
     [](RadioApp& a, const Restore& r) { a.link.baud_rate = r.read.number<std::uint32_t>("baud_rate", 115200); }},
    {"frequency", SavedWhen::at_exit, [](const RadioApp& a) { return number_text(a.state.frequency); },
     [](RadioApp& a, const Restore& r) { a.state.frequency = r.read.number<std::uint64_t>("frequency", 14'074'000); }},
    {"mode", SavedWhen::at_exit, [](const RadioApp& a) { return mode_text(a.state.mode); },
     [](RadioApp& a, const Restore& r) { a.state.mode = r.read.mode("mode", Mode::usb); }},
    {"filter", SavedWhen::at_exit, [](const RadioApp& a) { return number_text(a.state.filter); },
     [](RadioApp& a, const Restore& r) { a.state.filter = r.read.number<std::uint8_t>("filter", 1); }},
    {"is_data_mode", SavedWhen::at_exit, [](const RadioApp& a) { return flag_text(a.state.is_data_mode); },
     [](RadioApp& a, const Restore& r) { a.state.is_data_mode = r.read.flag("is_data_mode", false); }},
    {"vfo_step", SavedWhen::at_exit, [](const RadioApp& a) { return number_text(a.vfo_step); },
     [](RadioApp& a, const Restore& r) { a.vfo_step = r.read.number<std::uint64_t>("vfo_step", 10); }},
    {"af_gain", SavedWhen::at_exit, [](const RadioApp& a) { return number_text(a.state.af_gain); },
     [](RadioApp& a, const Restore& r) { a.state.af_gain = r.read.number<std::uint8_t>("af_gain", 60); }},
    {"rf_gain", SavedWhen::at_exit, [](const RadioApp& a) { return number_text(a.state.rf_gain); },
     [](RadioApp& a, const Restore& r) { a.state.rf_gain = r.read.number<std::uint8_t>("rf_gain", 255); }},
    {"squelch", SavedWhen::at_exit, [](const RadioApp& a) { return number_text(a.state.squelch); },
     [](RadioApp& a, const Restore& r) { a.state.squelch = r.read.number<std::uint8_t>("squelch", 0); }},
    {"mic_gain", SavedWhen::at_exit, [](const RadioApp& a) { return number_text(a.state.mic_gain); },
     [](RadioApp& a, const Restore& r) { a.state.mic_gain = r.read.number<std::uint8_t>("mic_gain", 128); }},
    {"rf_power", SavedWhen::at_exit, [](const RadioApp& a) { return number_text(a.state.rf_power); },
     [](RadioApp& a, const Restore& r) { a.state.rf_power = r.read.number<std::uint8_t>("rf_power", 255); }},
    {"comp_level", SavedWhen::at_exit, [](const RadioApp& a) { return number_text(a.state.comp_level); },
     [](RadioApp& a, const Restore& r) { a.state.comp_level = r.read.number<std::uint8_t>("comp_level", 128); }},
    {"monitor_level", SavedWhen::at_exit, [](const RadioApp& a) { return number_text(a.state.monitor_level); },
     [](RadioApp& a, const Restore& r) { a.state.monitor_level = r.read.number<std::uint8_t>("monitor_level", 128); }},
    {"preamp", SavedWhen::at_exit, [](const RadioApp& a) { return number_text(a.state.preamp); },
     [](RadioApp& a, const Restore& r) { a.state.preamp = r.read.number<std::uint8_t>("preamp", 0); }},
    {"attenuator", SavedWhen::at_exit, [](const RadioApp& a) { return flag_text(a.state.attenuator); },
     [](RadioApp& a, const Restore& r) { a.state.attenuator = r.read.flag("attenuator", false); }},
    {"agc", SavedWhen::at_exit, [](const RadioApp& a) { return number_text(a.state.agc); },
     [](RadioApp& a, const Restore& r) { a.state.agc = r.read.number<std::uint8_t>("agc", 2); }},
    {"tuner", SavedWhen::at_exit, [](const RadioApp& a) { return flag_text(a.state.tuner); },
     [](RadioApp& a, const Restore& r) { a.state.tuner = r.read.flag("tuner", false); }},
    {"tx_lock", SavedWhen::at_exit, [](const RadioApp& a) { return flag_text(a.tx_lock); },
     [](RadioApp& a, const Restore& r) { a.tx_lock = r.read.flag("tx_lock", false); }},
    {"usb_rx_level", SavedWhen::at_exit, [](const RadioApp& a) { return number_text(a.state.usb_rx_level); },
     [](RadioApp& a, const Restore& r) { a.state.usb_rx_level = r.read.number<std::uint8_t>("usb_rx_level", 128); }},
    {"usb_tx_level", SavedWhen::at_exit, [](const RadioApp& a) { return number_text(a.state.usb_tx_level); },
     [](RadioApp& a, const Restore& r) { a.state.usb_tx_level = r.read.number<std::uint8_t>("usb_tx_level", 128); }},
    {"active_vfo", SavedWhen::at_exit, [](const RadioApp& a) { return number_text(a.state.active_vfo); },
     [](RadioApp& a, const Restore& r) { a.state.active_vfo = r.read.number<std::uint8_t>("active_vfo", 0); }},
    {"split_active", SavedWhen::at_exit, [](const RadioApp& a) { return flag_text(a.state.split_active); },
     [](RadioApp& a, const Restore& r) { a.state.split_active = r.read.flag("split_active", false); }},
    {"frequency_a", SavedWhen::at_exit, [](const RadioApp& a) { return number_text(a.state.frequency_a); },
     [](RadioApp& a, const Restore& r) { a.state.frequency_a = r.read.number<std::uint64_t>("frequency_a", a.state.frequency); }},
    {"frequency_b", SavedWhen::at_exit, [](const RadioApp& a) { return number_text(a.state.frequency_b); },
     [](RadioApp& a, const Restore& r) { a.state.frequency_b = r.read.number<std::uint64_t>("frequency_b", a.state.frequency); }},
    {"mode_a", SavedWhen::at_exit, [](const RadioApp& a) { return mode_text(a.state.mode_a); },
     [](RadioApp& a, const Restore& r) { a.state.mode_a = r.read.mode("mode_a", a.state.mode); }},
    {"mode_b", SavedWhen::at_exit, [](const RadioApp& a) { return mode_text(a.state.mode_b); },
     [](RadioApp& a, const Restore& r) { a.state.mode_b = r.read.mode("mode_b", a.state.mode); }},
    {"filter_a", SavedWhen::at_exit, [](const RadioApp& a) { return number_text(a.state.filter_a); },
     [](RadioApp& a, const Restore& r) { a.state.filter_a = r.read.number<std::uint8_t>("filter_a", a.state.filter); }},
    {"filter_b", SavedWhen::at_exit, [](const RadioApp& a) { return number_text(a.state.filter_b); },
     [](RadioApp& a, const Restore& r) { a.state.filter_b = r.read.number<std::uint8_t>("filter_b", a.state.filter); }},
    {"is_data_mode_a", SavedWhen::at_exit, [](const RadioApp& a) { return flag_text(a.state.is_data_mode_a); },
     [](RadioApp& a, const Restore& r) { a.state.is_data_mode_a = r.read.flag("is_data_mode_a", a.state.is_data_mode); }},
    {"is_data_mode_b", SavedWhen::at_exit, [](const RadioApp& a) { return flag_text(a.state.is_data_mode_b); },
     [](RadioApp& a, const Restore& r) { a.state.is_data_mode_b = r.read.flag("is_data_mode_b", a.state.is_data_mode); }},
    {setting_key::rigctl_enabled, SavedWhen::when_changed, [](const RadioApp& a) { return flag_text(a.rig.settings.enabled); },
     [](RadioApp& a, const Restore& r) { a.rig.settings.enabled = r.read.flag(setting_key::rigctl_enabled, false); }},
    {setting_key::rigctl_address, SavedWhen::when_changed, [](const RadioApp& a) { return a.rig.settings.address; },
     [](RadioApp& a, const Restore& r) { a.rig.settings.address = r.read.text_or_default(setting_key::rigctl_address, "127.0.0.1"); }},
    {setting_key::rigctl_port, SavedWhen::when_changed, [](const RadioApp& a) { return a.rig.settings.port; },
     [](RadioApp& a, const Restore& r) { a.rig.settings.port = r.read.text_or_default(setting_key::rigctl_port, "4532"); }},
    {setting_key::auto_reconnect, SavedWhen::when_changed, [](const RadioApp& a) { return flag_text(a.link.auto_reconnect); },
     [](RadioApp& a, const Restore& r) { a.link.auto_reconnect = r.read.flag(setting_key::auto_reconnect, false); }},
    {setting_key::tx_timeout_s, SavedWhen::when_changed,
     [](const RadioApp& a) { return number_text(a.transmission.limit_seconds); },
     [](RadioApp& a, const Restore& r) {
         // A missing key, or text that does not parse as a std::uint32_t, gives
         // kDefaultTransmitLimit.
         a.transmission.limit_seconds = r.read.number<std::uint32_t>(setting_key::tx_timeout_s, kDefaultTransmitLimit);
     }},
    {setting_key::callsign, SavedWhen::when_changed, [](const RadioApp& a) { return a.cw.callsign; },
     [](RadioApp& a, const Restore& r) { a.cw.callsign = r.read.text(setting_key::callsign, ""); }},
    {setting_key::web_enabled, SavedWhen::when_changed, [](const RadioApp& a) { return flag_text(a.web.settings.enabled); },
     [](RadioApp& a, const Restore& r) { a.web.settings.enabled = r.read.flag(setting_key::web_enabled, false); }},
    {setting_key::web_address, SavedWhen::when_changed, [](const RadioApp& a) { return a.web.settings.address; },
     [](RadioApp& a, const Restore& r) { a.web.settings.address = r.read.text_or_default(setting_key::web_address, "127.0.0.1"); }},
    {setting_key::web_port, SavedWhen::when_changed, [](const RadioApp& a) { return a.web.settings.port; },
     [](RadioApp& a, const Restore& r) { a.web.settings.port = r.read.text_or_default(setting_key::web_port, "7300"); }},
    {setting_key::web_token, SavedWhen::when_changed, [](const RadioApp& a) { return a.web.settings.token; },
     [](RadioApp& a, const Restore& r) { a.web.settings.token = r.read.text(setting_key::web_token, ""); }},
};
// clang-format on

}  // namespace

// Every row is applied, even when its key is absent, so each field in the table ends up with its
// stored value or its default, whatever it held before. The rows only assign fields: nothing is
// sent to the radio and no server is started from here.
void apply_settings(RadioApp& app, const SettingsMap& settings, const std::string& default_port) {
    const SettingsReader read(settings);
    // Goes from top to bottom so that later defaults see restored values. With "frequency" stored
    // as 7100000 and no "frequency_a", the first row sets 7100000 and the later one copies it;
    // were the VFO row placed first, it would copy the value held before the restore.
    for (const Setting& setting : kSettings) setting.apply(app, Restore{read, default_port});
}

// Leaves out the when_changed rows, so writing the snapshot cannot replace a value that
// save_changed_setting stored. The text comes from the fields as they are at the time of the call.
SettingsPairs settings_snapshot(const RadioApp& app) {
    SettingsPairs pairs;
    for (const Setting& setting : kSettings)
        if (setting.saved == SavedWhen::at_exit) pairs.emplace_back(setting.key, setting.text(app));
    return pairs;
}

// The caller changes the field first and then calls this with its key, since the text saved is
// read from the application. A key that is unknown, or that belongs to an at_exit row, saves
// nothing.
void save_changed_setting(const RadioApp& app, const char* key) {
    // The string_view makes this a comparison of characters; two const char* would be compared by
    // address, and equal keys held in different places could fail to match.
    for (const Setting& setting : kSettings)
        if (setting.saved == SavedWhen::when_changed && std::string_view(setting.key) == key)
            app.save_settings({{setting.key, setting.text(app)}});
}
