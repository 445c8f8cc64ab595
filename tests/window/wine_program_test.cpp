// The Windows program under Wine: its window, a connection through a COM port of the Wine prefix
// to the virtual transceiver, wheel tuning, and a window-manager close that saves the settings.
// Usage: wine_program_tests WINE_RUN PROGRAM.exe (run under Xvfb by the Windows build's tests).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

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
// The push-to-talk button, "RX ACTIF", under the VFO column.
constexpr int kPttX = 150;
constexpr int kPttY = 528;
// "Spectre" in the top bar, and the scope window's button that switches the radio's scope on.
constexpr int kScopeX = 672;
constexpr int kScopeY = 19;
constexpr int kScopeOnX = 508;
constexpr int kScopeOnY = 504;
// "Manip. CW" in the top bar, and the keyer window's text line at its first place.
constexpr int kKeyerX = 745;
constexpr int kKeyerY = 19;
constexpr int kCwLineX = 530;
constexpr int kCwLineY = 222;
const std::string kCwText = "FE FE 94 E0 17 ";
const std::string kStopCw = "FE FE 94 E0 17 FF FD";
const std::string kPttOn = "FE FE 94 E0 1C 00 01 FD";
const std::string kPttOff = "FE FE 94 E0 1C 00 00 FD";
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

bool heard_after(VirtualRadioProcess& radio, std::size_t from, const std::string& frame) {
    const auto frames = received_bytes(radio);
    return std::find(frames.begin() + static_cast<std::ptrdiff_t>(std::min(from, frames.size())), frames.end(),
                     frame) != frames.end();
}

// The prefix is the one the Wine runner keeps beside the program.
std::filesystem::path wine_prefix() { return std::filesystem::path(g_program).parent_path() / "wine-prefix"; }

// Clicks the connect button until the radio hears the burst; only a lost click is repeated.
bool connects(const ProgramWindow& program, VirtualRadioProcess& radio) {
    return wait_until([&] {
        program.click(kConnectX, kConnectY);
        return wait_until([&] { return radio.received_frames().size() >= kBurstLength; }, 3s);
    }, 30s);
}

}  // namespace

std::vector<std::string> program_command() { return {g_wine_run, g_program}; }

TEST(ProgramUnderWine, OpensConnectsThroughComTunesAndClosesCleanly) {
    VirtualRadioProcess radio({"--link", (wine_prefix() / "dosdevices" / "com31").string()});
    ASSERT_TRUE(radio.ok());
    ProgramWindow program(std::nullopt, {{"port_name", kPort}});
    ASSERT_TRUE(program.wait_for_window(60s));
    EXPECT_EQ(program.title(), "Orvane --Kestrin-- - V14.51.0");
    const WindowGeometry geometry = program.geometry();
    EXPECT_EQ(geometry.width, 1200);
    EXPECT_EQ(geometry.height, 800);

    ASSERT_TRUE(connects(program, radio));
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

// Windows logs the operator off (or shuts down) while the radio transmits: the program has no
// console and no close request comes, only the session's end messages to its window, after which
// the system ends it. The radio must be back in receive and the settings saved by then.
TEST(ProgramUnderWine, TheSessionEndingWhileTransmittingPutsTheRadioInReceiveAndSavesTheSettings) {
    const std::string port = "COM32";
    VirtualRadioProcess radio({"--link", (wine_prefix() / "dosdevices" / "com32").string()});
    ASSERT_TRUE(radio.ok());
    ProgramWindow program(std::nullopt, {{"port_name", port}});
    ASSERT_TRUE(program.wait_for_window(60s));
    ASSERT_TRUE(connects(program, radio));
    ASSERT_TRUE(wait_until([&] {
        program.click(kPttX, kPttY);
        return wait_until([&] { return heard_after(radio, kBurstLength, kPttOn); }, 3s);
    }, 30s)) << "the push-to-talk button did not key the radio";
    const std::size_t keyed = received_bytes(radio).size();

    const std::string end_session = "WINEPREFIX='" + wine_prefix().string() +
                                    "' WINEDEBUG=-all WINEDLLOVERRIDES='mscoree,mshtml=' wine wineboot --end-session";
    EXPECT_EQ(std::system(end_session.c_str()), 0);
    EXPECT_TRUE(wait_until([&] { return heard_after(radio, keyed, kPttOff); }, 10s)) << "the radio was left transmitting";
    EXPECT_TRUE(program.wait_for_exit(60s).has_value()) << "the program outlived the session";
    const SettingsMap settings = settings_in(program.workdir());
    EXPECT_EQ(settings.size(), 31u);
    EXPECT_EQ(settings.count("port_name") ? settings.at("port_name") : "", port);
}

// A radio whose own scope is off: the window reads its state when it opens and its button switches
// the scope on, then asks for the sweeps.
TEST(ProgramUnderWine, TheScopeWindowSwitchesTheRadiosScopeOn) {
    const std::string port = "COM33";
    VirtualRadioProcess radio({"--link", (wine_prefix() / "dosdevices" / "com33").string()});
    ASSERT_TRUE(radio.ok());
    radio.control("scope off");
    ProgramWindow program(std::nullopt, {{"port_name", port}});
    ASSERT_TRUE(program.wait_for_window(60s));
    ASSERT_TRUE(connects(program, radio));
    ASSERT_TRUE(wait_until([&] {
        program.click(kScopeX, kScopeY);
        return wait_until([&] { return heard_after(radio, kBurstLength, "FE FE 94 E0 27 10 FD"); }, 3s);
    }, 30s)) << "opening the scope did not read the radio's scope state";
    const std::size_t opened = received_bytes(radio).size();
    EXPECT_TRUE(wait_until([&] {
        program.click(kScopeOnX, kScopeOnY);
        return wait_until([&] { return heard_after(radio, opened, "FE FE 94 E0 27 10 01 FD"); }, 3s);
    }, 20s)) << "the window's button did not switch the radio's scope on";
    program.screenshot("scope_switched_on.png");
    program.request_close();
    EXPECT_EQ(program.wait_for_exit(60s), 0);
}

// The keyer sends a typed line through the COM port, and the session ending meanwhile stops it
// before receive.
TEST(ProgramUnderWine, TheKeyerSendsATypedLineAndTheSessionEndStopsIt) {
    const std::string port = "COM34";
    VirtualRadioProcess radio({"--link", (wine_prefix() / "dosdevices" / "com34").string()});
    ASSERT_TRUE(radio.ok());
    ProgramWindow program(std::nullopt, {{"port_name", port}});
    ASSERT_TRUE(program.wait_for_window(60s));
    ASSERT_TRUE(connects(program, radio));
    // The operator turns the radio to CW with break-in at its front panel; the program reads both.
    radio.control("mode 3 1");
    radio.control("breakin 1");
    program.click(kKeyerX, kKeyerY);
    program.click(kCwLineX, kCwLineY);
    program.type_text("cq cq cq test test test test test test test test");
    const auto text_heard = [&] {
        const auto frames = received_bytes(radio);
        return std::any_of(frames.begin(), frames.end(),
                           [](const std::string& f) { return f.rfind(kCwText, 0) == 0 && f != kStopCw; });
    };
    // Refused until the program has read CW and break-in: the line stays typed, Enter again.
    ASSERT_TRUE(wait_until([&] {
        program.press_key("Return");
        return wait_until(text_heard, 3s);
    }, 30s)) << "the typed line never reached the radio";
    const std::size_t keyed = received_bytes(radio).size();

    const std::string end_session = "WINEPREFIX='" + wine_prefix().string() +
                                    "' WINEDEBUG=-all WINEDLLOVERRIDES='mscoree,mshtml=' wine wineboot --end-session";
    EXPECT_EQ(std::system(end_session.c_str()), 0);
    EXPECT_TRUE(wait_until([&] { return heard_after(radio, keyed, kPttOff); }, 10s)) << "the radio was left transmitting";
    const auto frames = received_bytes(radio);
    const auto stop = std::find(frames.begin() + static_cast<std::ptrdiff_t>(keyed), frames.end(), kStopCw);
    EXPECT_NE(stop, frames.end()) << "the keyer was not stopped";
    EXPECT_NE(std::find(stop, frames.end(), kPttOff), frames.end()) << "receive before the keyer's stop";
    EXPECT_TRUE(program.wait_for_exit(60s).has_value()) << "the program outlived the session";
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
