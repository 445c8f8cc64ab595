#include "app/settings_codec.hpp"

#include <cstdint>
#include <optional>

#include "app/radio_app.hpp"
#include "common/decimal.hpp"

namespace {

// Reads one key of the map in each of the four text forms.
class SettingsReader {
public:
    explicit SettingsReader(const SettingsMap& map) : map_(map) {}

    std::string text(const char* key, const std::string& fallback) const {
        const std::string* stored = find(key);
        return stored ? *stored : fallback;
    }

    template <typename T>
    T number(const char* key, T fallback) const {
        const std::string* stored = find(key);
        if (!stored) return fallback;
        return parse_unsigned<T>(*stored).value_or(fallback);
    }

    // Only the exact text "1" is true.
    bool flag(const char* key, bool fallback) const {
        const std::string* stored = find(key);
        return stored ? *stored == "1" : fallback;
    }

    // Any text other than the four others, "USB" included, reads as USB.
    std::uint8_t mode(const char* key, std::uint8_t fallback) const {
        const std::string* stored = find(key);
        if (!stored) return fallback;
        if (*stored == "LSB") return mode_code::lsb;
        if (*stored == "AM") return mode_code::am;
        if (*stored == "CW") return mode_code::cw;
        if (*stored == "FM") return mode_code::fm;
        return mode_code::usb;
    }

private:
    const std::string* find(const char* key) const {
        const auto it = map_.find(key);
        return it == map_.end() ? nullptr : &it->second;
    }
    const SettingsMap& map_;
};

std::string flag_text(bool value) { return value ? "1" : "0"; }

}  // namespace

void apply_settings(RadioApp& app, const SettingsMap& settings, const std::string& default_port) {
    const SettingsReader read(settings);
    RadioState& s = app.state;
    app.port_name = read.text("port_name", default_port);
    app.baud_rate = read.number<std::uint32_t>("baud_rate", 115200);
    s.frequency = read.number<std::uint64_t>("frequency", 14'074'000);
    s.mode = read.mode("mode", mode_code::usb);
    s.filter = read.number<std::uint8_t>("filter", 1);
    s.is_data_mode = read.flag("is_data_mode", false);
    app.vfo_step = read.number<std::uint64_t>("vfo_step", 10);
    s.af_gain = read.number<std::uint8_t>("af_gain", 60);
    s.rf_gain = read.number<std::uint8_t>("rf_gain", 255);
    s.squelch = read.number<std::uint8_t>("squelch", 0);
    s.mic_gain = read.number<std::uint8_t>("mic_gain", 128);
    s.rf_power = read.number<std::uint8_t>("rf_power", 255);
    s.comp_level = read.number<std::uint8_t>("comp_level", 128);
    s.monitor_level = read.number<std::uint8_t>("monitor_level", 128);
    s.preamp = read.number<std::uint8_t>("preamp", 0);
    s.attenuator = read.flag("attenuator", false);
    s.agc = read.number<std::uint8_t>("agc", 2);
    s.tuner = read.flag("tuner", false);
    app.tx_lock = read.flag("tx_lock", false);
    s.usb_rx_level = read.number<std::uint8_t>("usb_rx_level", 128);
    s.usb_tx_level = read.number<std::uint8_t>("usb_tx_level", 128);
    s.active_vfo = read.number<std::uint8_t>("active_vfo", 0);
    s.split_active = read.flag("split_active", false);
    s.frequency_a = read.number<std::uint64_t>("frequency_a", s.frequency);
    s.frequency_b = read.number<std::uint64_t>("frequency_b", s.frequency);
    s.mode_a = read.mode("mode_a", s.mode);
    s.mode_b = read.mode("mode_b", s.mode);
    s.filter_a = read.number<std::uint8_t>("filter_a", s.filter);
    s.filter_b = read.number<std::uint8_t>("filter_b", s.filter);
    s.is_data_mode_a = read.flag("is_data_mode_a", s.is_data_mode);
    s.is_data_mode_b = read.flag("is_data_mode_b", s.is_data_mode);
}

SettingsPairs settings_snapshot(const RadioApp& app) {
    const RadioState& s = app.state;
    const auto number = [](auto value) { return std::to_string(+value); };
    const auto mode = [](std::uint8_t code) { return std::string(StationDb::mode_text(code)); };
    return {
        {"port_name", app.port_name},
        {"baud_rate", number(app.baud_rate)},
        {"frequency", number(s.frequency)},
        {"mode", mode(s.mode)},
        {"filter", number(s.filter)},
        {"is_data_mode", flag_text(s.is_data_mode)},
        {"vfo_step", number(app.vfo_step)},
        {"af_gain", number(s.af_gain)},
        {"rf_gain", number(s.rf_gain)},
        {"squelch", number(s.squelch)},
        {"mic_gain", number(s.mic_gain)},
        {"rf_power", number(s.rf_power)},
        {"comp_level", number(s.comp_level)},
        {"monitor_level", number(s.monitor_level)},
        {"preamp", number(s.preamp)},
        {"attenuator", flag_text(s.attenuator)},
        {"agc", number(s.agc)},
        {"tuner", flag_text(s.tuner)},
        {"tx_lock", flag_text(app.tx_lock)},
        {"usb_rx_level", number(s.usb_rx_level)},
        {"usb_tx_level", number(s.usb_tx_level)},
        {"active_vfo", number(s.active_vfo)},
        {"split_active", flag_text(s.split_active)},
        {"frequency_a", number(s.frequency_a)},
        {"frequency_b", number(s.frequency_b)},
        {"mode_a", mode(s.mode_a)},
        {"mode_b", mode(s.mode_b)},
        {"filter_a", number(s.filter_a)},
        {"filter_b", number(s.filter_b)},
        {"is_data_mode_a", flag_text(s.is_data_mode_a)},
        {"is_data_mode_b", flag_text(s.is_data_mode_b)},
    };
}
