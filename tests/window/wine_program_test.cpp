// The Windows program under Wine: its window, a connection through a COM port of the Wine prefix
// to the virtual transceiver, wheel tuning, and a window-manager close that saves the settings.
// Usage: wine_program_tests WINE_RUN PROGRAM.exe (run under Xvfb by the Windows build's tests).
#include <gtest/gtest.h>

#include <algorithm>

#include "database/station_db.hpp"
#include "program_window.hpp"
#include "support/virtual_radio_process.hpp"
#include "support/wait.hpp"

namespace {

using namespace std::chrono_literals;

std::string g_wine_run;
std::string g_program;

constexpr std::size_t kBurstLength = 19;
// " Connecter le Transceiver " at the right end of the top bar of a 1200-wide window.
constexpr int kConnectX = 1100;
constexpr int kConnectY = 19;
// The frequency readout of the VFO column.
constexpr int kReadoutX = 200;
constexpr int kReadoutY = 160;
// COM10 and above open only through the device namespace.
const std::string kPort = "COM31";

SettingsMap settings_in(const std::filesystem::path& workdir) {
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(workdir);
    SettingsMap settings = StationDb::load_settings();
    std::filesystem::current_path(previous);
    return settings;
}

std::vector<std::string> received_bytes(VirtualRadioProcess& radio) {
    std::vector<std::string> bytes;
    for (const auto& frame : radio.received_frames()) bytes.push_back(frame.bytes);
    return bytes;
}

bool is_frequency_setting(const std::string& frame) { return frame.rfind("FE FE 94 E0 05 ", 0) == 0; }

}  // namespace

std::vector<std::string> program_command() { return {g_wine_run, g_program}; }

TEST(ProgramUnderWine, OpensConnectsThroughComTunesAndClosesCleanly) {
    // The prefix is the one the Wine runner keeps beside the program.
    const auto prefix = std::filesystem::path(g_program).parent_path() / "wine-prefix";
    VirtualRadioProcess radio({"--link", (prefix / "dosdevices" / "com31").string()});
    ASSERT_TRUE(radio.ok());
    ProgramWindow program(std::nullopt, {{"port_name", kPort}});
    ASSERT_TRUE(program.wait_for_window(60s));
    EXPECT_EQ(program.title(), "Orvane --Kestrin-- - V14.51.0");
    const WindowGeometry geometry = program.geometry();
    EXPECT_EQ(geometry.width, 1200);
    EXPECT_EQ(geometry.height, 800);

    // A click that connects makes the radio hear the burst at once; only a lost click is repeated.
    ASSERT_TRUE(wait_until([&] {
        program.click(kConnectX, kConnectY);
        return wait_until([&] { return radio.received_frames().size() >= kBurstLength; }, 3s);
    }, 30s));
    const std::size_t after_burst = radio.received_frames().size();

    program.scroll(kReadoutX, kReadoutY, 1);
    EXPECT_TRUE(wait_until([&] {
        const auto frames = received_bytes(radio);
        return std::any_of(frames.begin() + static_cast<std::ptrdiff_t>(after_burst), frames.end(), is_frequency_setting);
    }, 10s)) << "no frequency setting after the wheel turned";
    program.screenshot("connected.png");

    program.request_close();
    EXPECT_EQ(program.wait_for_exit(60s), 0);
    const SettingsMap settings = settings_in(program.workdir());
    EXPECT_EQ(settings.size(), 31u);
    EXPECT_EQ(settings.count("port_name") ? settings.at("port_name") : "", kPort);
}

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: wine_program_tests WINE_RUN PROGRAM.exe\n");
        return 2;
    }
    g_wine_run = argv[1];
    g_program = argv[2];
    return RUN_ALL_TESTS();
}
