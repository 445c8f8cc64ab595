// What the application holds right after it is built.
#include "app_fixture.hpp"

#include "app/info_text.hpp"

using ConstructionTest = AppTest;

// The fixture's working directory starts empty, so these values come from the application itself
// and not from saved settings. Building it also creates `memories.db` and `info.txt`, which is why
// both must exist afterwards.
TEST_F(ConstructionTest, EmptyDirectoryAndNoPortGiveTheDefaults) {
    RadioApp app(no_ports());
    const RadioState& s = app.state;
    EXPECT_EQ(s.frequency, 14'074'000u);
    EXPECT_EQ(s.mode, Mode::usb);
    EXPECT_EQ(s.filter, 1);
    EXPECT_FALSE(s.is_data_mode);
    EXPECT_EQ(app.vfo_step, 10u);
    EXPECT_EQ(s.af_gain, 60);
    EXPECT_EQ(s.rf_gain, 255);
    EXPECT_EQ(s.squelch, 0);
    EXPECT_EQ(s.mic_gain, 128);
    EXPECT_EQ(s.rf_power, 255);
    EXPECT_EQ(s.comp_level, 128);
    EXPECT_EQ(s.monitor_level, 128);
    EXPECT_EQ(s.usb_rx_level, 128);
    EXPECT_EQ(s.usb_tx_level, 128);
    EXPECT_EQ(s.preamp, 0);
    EXPECT_FALSE(s.attenuator);
    EXPECT_EQ(s.agc, 2);
    EXPECT_FALSE(s.tuner);
    EXPECT_EQ(s.active_vfo, 0);
    EXPECT_FALSE(s.split_active);
    EXPECT_FALSE(s.transmitting);
    // VFO 0 is active and both VFOs start on the same frequency, so the current frequency agrees
    // with `frequency_a`.
    EXPECT_EQ(s.frequency_a, 14'074'000u);
    EXPECT_EQ(s.frequency_b, 14'074'000u);
    EXPECT_FALSE(app.tx_lock);
    // An enumeration that succeeds but finds nothing falls back to COM3.
    EXPECT_EQ(app.link.port_name, "COM3");
    EXPECT_EQ(app.link.baud_rate, 115200u);

    // Building opens no link: the channel ends are unset, while the stop flag already exists and
    // can be dereferenced.
    EXPECT_FALSE(app.link.connected);
    EXPECT_FALSE(app.link.command_tx);
    EXPECT_FALSE(app.link.event_rx);
    EXPECT_FALSE(app.status_rx);
    EXPECT_FALSE(app.link.stop_flag->raised());
    EXPECT_EQ(app.status_text, "Prêt (memories.db actif)");
    // A new memory table is filled with 23 defaults; the CSV restore test counts on the same
    // number.
    EXPECT_EQ(app.lists.memories.size(), 23u);
    EXPECT_EQ(app.info_text, kDefaultInfoText);
    EXPECT_TRUE(std::filesystem::exists("memories.db"));
    EXPECT_TRUE(std::filesystem::exists("info.txt"));

    EXPECT_EQ(app.memory_form.category, "📻 RADIODIFFUSION (SWL)");
    EXPECT_EQ(app.memory_form.mode, Mode::am);
    EXPECT_EQ(app.memory_form.filter, 1);
    EXPECT_FALSE(app.memory_form.editing_id);
    EXPECT_EQ(app.csv.settings_path, "settings_backup.csv");
    EXPECT_EQ(app.csv.memories_path, "memories_backup.csv");
    EXPECT_EQ(app.csv.schedule_path, "eibi_backup.csv");
    EXPECT_EQ(app.csv.status, "En attente...");
}

// The first application finds no saved port and takes COM5, the head of the list. Its inner scope
// destroys it before the setting is written, and the second one must then read that setting.
TEST_F(ConstructionTest, DefaultPortIsTheFirstEnumeratedUnlessASettingNamesOne) {
    AppServices services;
    services.list_ports = [] { return std::vector<std::string>{"COM5", "COM7"}; };
    {
        RadioApp app(services);
        EXPECT_EQ(app.link.port_name, "COM5");
        EXPECT_EQ(app.link.available_ports, (std::vector<std::string>{"COM5", "COM7"}));
    }
    // The first application has already created the database. The saved name wins even though it
    // is not among the enumerated ports.
    ASSERT_TRUE(StationDb::save_settings({{"port_name", "/dev/ttyUSB1"}}));
    RadioApp app(services);
    EXPECT_EQ(app.link.port_name, "/dev/ttyUSB1");
}

TEST_F(ConstructionTest, FailedEnumerationLeavesNoPortsAndCom3) {
    AppServices services;
    // An empty optional means the enumeration itself failed, unlike the empty vector of
    // `no_ports`; both end with COM3.
    services.list_ports = [] { return std::optional<std::vector<std::string>>{}; };
    RadioApp app(services);
    EXPECT_TRUE(app.link.available_ports.empty());
    EXPECT_EQ(app.link.port_name, "COM3");
}

TEST_F(ConstructionTest, ActiveVfoValuesBecomeCurrentAndLookupsRun) {
    // No application has run yet in this directory, so the tables must be created before settings
    // can be saved.
    StationDb::initialize_database();
    ASSERT_TRUE(StationDb::save_settings({{"active_vfo", "1"},
                                          {"frequency", "14074000"},
                                          {"frequency_b", "7100000"},
                                          {"mode_b", "LSB"},
                                          {"filter_b", "3"}}));
    // The lambda writes here by reference while the application is being built, so this variable
    // is declared first and outlives it.
    std::uint64_t looked_up = 0;
    AppServices services = no_ports();
    services.stations_near = [&](std::uint64_t hz) {
        looked_up = hz;
        return std::vector<EibiStation>{};
    };
    RadioApp app(services);
    EXPECT_EQ(app.state.frequency, 7'100'000u);
    EXPECT_EQ(app.state.mode, Mode::lsb);
    EXPECT_EQ(app.state.filter, 3);
    EXPECT_EQ(app.state.frequency_a, 14'074'000u);
    // The lookup ran during construction, and with VFO B's 7,100,000 Hz rather than A's
    // 14,074,000.
    EXPECT_EQ(looked_up, 7'100'000u);
}

TEST_F(ConstructionTest, UnusableDatabaseStillStartsWithDefaults) {
    // A directory where the database file should be: it can be neither opened nor created.
    std::filesystem::create_directory("memories.db");
    RadioApp app(no_ports());
    // Without a database the list stays empty; the 23 defaults do not appear from elsewhere.
    EXPECT_TRUE(app.lists.memories.empty());
    EXPECT_EQ(app.state.frequency, 14'074'000u);
    EXPECT_EQ(app.info_text, kDefaultInfoText);
}
