// Restoring the 31 settings from their stored texts, and writing them back.
#include "app_fixture.hpp"

#include <set>

#include "app/settings_codec.hpp"

namespace {

// Puts the given texts in the database first, because the app reads its settings while it is being
// constructed. The save is checked with EXPECT_TRUE since ASSERT_TRUE needs a function that
// returns void.
RadioApp app_with(const SettingsMap& stored) {
    StationDb::initialize_database();
    EXPECT_TRUE(StationDb::save_settings(SettingsPairs(stored.begin(), stored.end())));
    return RadioApp(no_ports());
}

}  // namespace

using SettingsCodecTest = AppTest;

TEST_F(SettingsCodecTest, TextFormsAndTheirDefaults) {
    struct Case {
        const char* key;
        const char* stored;
        std::function<bool(const RadioApp&)> expect;
    };
    // A text that does not parse, or does not fit its field, leaves the default: 115200 baud, gain
    // 60, USB. A leading plus is accepted, but a space, a minus sign or a decimal point is not.
    // 4294967296 is 2^32, one more than 32 bits hold, and 256 is one more than a byte holds. No
    // tuning range applies here: a stored frequency of 5 stays 5, where set_frequency would raise
    // it to 30'000. Mode names ignore case, and a flag is on for "1" but not for "true" or "01".
    const Case cases[] = {
        {"baud_rate", "+9600", [](const RadioApp& a) { return a.link.baud_rate == 9600; }},
        {"baud_rate", " 9600", [](const RadioApp& a) { return a.link.baud_rate == 115200; }},
        {"baud_rate", "9600.0", [](const RadioApp& a) { return a.link.baud_rate == 115200; }},
        {"baud_rate", "-9600", [](const RadioApp& a) { return a.link.baud_rate == 115200; }},
        {"baud_rate", "+", [](const RadioApp& a) { return a.link.baud_rate == 115200; }},
        {"baud_rate", "", [](const RadioApp& a) { return a.link.baud_rate == 115200; }},
        {"baud_rate", "4294967296", [](const RadioApp& a) { return a.link.baud_rate == 115200; }},
        {"baud_rate", "1200", [](const RadioApp& a) { return a.link.baud_rate == 1200; }},
        {"af_gain", "256", [](const RadioApp& a) { return a.state.af_gain == 60; }},
        {"af_gain", "255", [](const RadioApp& a) { return a.state.af_gain == 255; }},
        {"filter", "7", [](const RadioApp& a) { return a.state.filter == 7; }},
        {"frequency", "5", [](const RadioApp& a) { return a.state.frequency == 5; }},
        {"vfo_step", "18446744073709551615", [](const RadioApp& a) { return a.vfo_step == UINT64_MAX; }},
        {"mode", "usb", [](const RadioApp& a) { return a.state.mode == Mode::usb; }},
        {"mode", "RTTY", [](const RadioApp& a) { return a.state.mode == Mode::usb; }},
        {"mode", "", [](const RadioApp& a) { return a.state.mode == Mode::usb; }},
        {"mode", "FM", [](const RadioApp& a) { return a.state.mode == Mode::fm; }},
        {"mode", "CW", [](const RadioApp& a) { return a.state.mode_a == Mode::cw && a.state.mode_b == Mode::cw; }},
        {"tuner", "true", [](const RadioApp& a) { return !a.state.tuner; }},
        {"tuner", "01", [](const RadioApp& a) { return !a.state.tuner; }},
        {"tuner", "1", [](const RadioApp& a) { return a.state.tuner; }},
        {"port_name", " COM9 ", [](const RadioApp& a) { return a.link.port_name == " COM9 "; }},
        {"frequency", "3650000",
         [](const RadioApp& a) { return a.state.frequency_a == 3'650'000 && a.state.frequency_b == 3'650'000; }},
        {"is_data_mode", "1", [](const RadioApp& a) { return a.state.is_data_mode_a && a.state.is_data_mode_b; }},
    };
    for (const Case& c : cases) {
        // The quotes make an empty text or a leading space visible in a failure message.
        SCOPED_TRACE(std::string(c.key) + "=\"" + c.stored + "\"");
        RadioApp app(no_ports());
        // The map holds a single key, so the VFO cases show the fallback: with no frequency_a or
        // frequency_b stored, both VFOs take the value of "frequency", and mode and is_data_mode
        // spread in the same way.
        apply_settings(app, {{c.key, c.stored}}, "COM3");
        EXPECT_TRUE(c.expect(app));
    }
}

TEST_F(SettingsCodecTest, VfoBStartsOnItsOwnFrequency) {
    // The two frequencies disagree on purpose. With VFO B active, its 7'100'000 must win over the
    // general 14'074'000.
    const RadioApp app = app_with({{"active_vfo", "1"}, {"frequency_b", "7100000"}, {"frequency", "14074000"}});
    EXPECT_EQ(app.state.active_vfo, 1);
    EXPECT_EQ(app.state.frequency, 7'100'000u);
}

TEST_F(SettingsCodecTest, SnapshotWritesTheThirtyOneKeysInOrder) {
    RadioApp app(no_ports());
    // The live mode and the two VFO modes all differ, so a key written from the wrong one of the
    // three would show below.
    app.state.mode = Mode::cw;
    app.state.mode_a = Mode::lsb;
    app.state.mode_b = Mode::fm;
    app.state.attenuator = true;
    app.vfo_step = 1000;
    const SettingsPairs pairs = settings_snapshot(app);
    std::vector<std::string> keys;
    // The keys go into a vector because the order is part of the check, and a map would sort them.
    for (const auto& [key, value] : pairs) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{
                        "port_name", "baud_rate", "frequency", "mode", "filter", "is_data_mode", "vfo_step",
                        "af_gain", "rf_gain", "squelch", "mic_gain", "rf_power", "comp_level", "monitor_level",
                        "preamp", "attenuator", "agc", "tuner", "tx_lock", "usb_rx_level", "usb_tx_level",
                        "active_vfo", "split_active", "frequency_a", "frequency_b", "mode_a", "mode_b",
                        "filter_a", "filter_b", "is_data_mode_a", "is_data_mode_b"}));
    const SettingsMap written(pairs.begin(), pairs.end());
    EXPECT_EQ(written.at("mode"), "CW");
    EXPECT_EQ(written.at("mode_a"), "LSB");
    EXPECT_EQ(written.at("mode_b"), "FM");
    EXPECT_EQ(written.at("attenuator"), "1");
    EXPECT_EQ(written.at("tuner"), "0");
    EXPECT_EQ(written.at("vfo_step"), "1000");
    EXPECT_EQ(written.at("frequency"), "14074000");
    EXPECT_EQ(written.at("af_gain"), "60");
}

TEST_F(SettingsCodecTest, SnapshotReadsBackToTheSameFields) {
    RadioApp first(no_ports());
    first.link.port_name = "/dev/ttyUSB0";
    first.link.baud_rate = 19200;
    first.tx_lock = true;
    first.state.active_vfo = 1;
    first.state.frequency_a = 3'650'000;
    first.state.frequency_b = 7'100'000;
    first.state.mode_b = Mode::lsb;
    first.state.filter_b = 2;
    first.state.is_data_mode_b = true;
    // Has to follow the VFO B assignments, as it brings the live fields into line with the active
    // VFO. Without it the live frequency would still be 14'074'000, while the restored app starts
    // on VFO B's 7'100'000, and the comparison of the two states would fail.
    first.state.load_active_vfo();
    first.state.split_active = true;
    first.state.af_gain = 1;
    first.state.usb_tx_level = 2;
    first.state.preamp = 1;
    first.state.agc = 3;
    first.save_settings_snapshot();

    // Built after the snapshot was saved, so its constructor reads back what the first app wrote.
    const RadioApp second(no_ports());
    EXPECT_EQ(second.state, first.state);
    EXPECT_EQ(second.link.port_name, "/dev/ttyUSB0");
    EXPECT_EQ(second.link.baud_rate, 19200u);
    EXPECT_TRUE(second.tx_lock);
}

TEST_F(SettingsCodecTest, EveryFieldKeepsItsOwnValueThroughTheRoundTrip) {
    // No value is a default and no two are alike, so a field written from or read into another
    // one shows. The codec keeps any number, so even the small codes can all differ. The on/off
    // fields alternate in key order; a second pass flips them all.
    const SettingsPairs stored = {
        {"port_name", "/dev/ttyUSB3"},  {"baud_rate", "19200"},       {"frequency", "3650000"},
        {"mode", "CW"},                 {"filter", "4"},              {"is_data_mode", "1"},
        {"vfo_step", "1000"},           {"af_gain", "11"},            {"rf_gain", "22"},
        {"squelch", "33"},              {"mic_gain", "44"},           {"rf_power", "55"},
        {"comp_level", "66"},           {"monitor_level", "77"},      {"preamp", "2"},
        {"attenuator", "0"},            {"agc", "3"},                 {"tuner", "1"},
        {"tx_lock", "0"},               {"usb_rx_level", "88"},       {"usb_tx_level", "99"},
        {"active_vfo", "1"},            {"split_active", "1"},        {"frequency_a", "7100000"},
        {"frequency_b", "14230000"},    {"mode_a", "LSB"},            {"mode_b", "FM"},
        {"filter_a", "5"},              {"filter_b", "6"},            {"is_data_mode_a", "0"},
        {"is_data_mode_b", "1"},
    };
    // A flag has just two values, so these seven cannot all differ as the numbers do. The set
    // tells the loop which texts to invert.
    const std::set<std::string> flags = {"is_data_mode", "attenuator", "tuner", "tx_lock",
                                         "split_active", "is_data_mode_a", "is_data_mode_b"};
    // In one pass alone, a flag that ignores its stored text could match by chance. Each flag is
    // expected as "1" in one pass and "0" in the other, so a flag stuck at either value fails
    // once.
    for (const bool flipped : {false, true}) {
        SettingsPairs expected = stored;
        for (auto& [key, text] : expected)
            if (flipped && flags.count(key)) text = text == "1" ? "0" : "1";
        SCOPED_TRACE(flipped ? "flags flipped" : "flags as listed");
        RadioApp app(no_ports());
        apply_settings(app, SettingsMap(expected.begin(), expected.end()), "COM3");
        // The comparison covers order as well as values. It also shows that apply_settings leaves
        // the live frequency as stored: 3650000 comes back although VFO B is active on 14230000.
        // Moving to the active VFO's own values is a separate step, taken when an app is
        // constructed.
        EXPECT_EQ(settings_snapshot(app), expected);
    }
}

TEST_F(SettingsCodecTest, OtherKeysOfTheTableSurviveTheSnapshot) {
    // No app has been built yet, so the test prepares the database itself before saving to it.
    StationDb::initialize_database();
    ASSERT_TRUE(StationDb::save_settings({{"eibi_host", "127.0.0.1:8080"}}));
    RadioApp(no_ports()).save_settings_snapshot();
    const SettingsMap stored = StationDb::load_settings();
    // The 31 keys of the snapshot plus eibi_host, which the snapshot does not write. A save that
    // replaced the whole table would leave 31.
    EXPECT_EQ(stored.size(), 32u);
    EXPECT_EQ(stored.at("eibi_host"), "127.0.0.1:8080");
}

// The application reads and writes the settings through the store it is given: the snapshot at
// exit, the others at once, each under its own key.
TEST_F(SettingsCodecTest, SettingsGoThroughTheStoreGiven) {
    std::vector<SettingsPairs> written;
    AppServices services = no_ports();
    services.load_settings = [] { return SettingsMap{{"tx_timeout_s", "60"}, {"baud_rate", "9600"}}; };
    // Each call adds one entry, so the size of the list counts the writes and its order is the
    // order of saving. The lambda captures the list by reference, so the list has to outlive the
    // calls.
    services.save_settings = [&](const SettingsPairs& pairs) {
        written.push_back(pairs);
        return Status{};
    };
    RadioApp app(services);
    EXPECT_EQ(app.transmission.limit_seconds, 60u);
    EXPECT_EQ(app.link.baud_rate, 9600u);
    // The field is set before the save, because the call below receives the key alone and takes
    // the value from the app.
    app.link.auto_reconnect = true;
    save_changed_setting(app, setting_key::auto_reconnect);
    save_changed_setting(app, "baud_rate");  // saved at exit only
    app.save_settings_snapshot();
    // Three save calls but two writes: the one for baud_rate must not reach the store, since that
    // key belongs to the snapshot.
    ASSERT_EQ(written.size(), 2u);
    EXPECT_EQ(written[0], (SettingsPairs{{"auto_reconnect", "1"}}));
    EXPECT_EQ(written[1], settings_snapshot(app));
    EXPECT_TRUE(StationDb::load_settings().empty()) << "the store given is the only one";
}
