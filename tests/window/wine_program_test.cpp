// The Windows program under Wine: its window, a connection through a COM port of the Wine prefix
// to the virtual transceiver, wheel tuning, and a window-manager close that saves the settings;
// and its installer, installing, starting from the Start menu and uninstalling in a fresh prefix.
// Usage: wine_program_tests WINE_RUN PROGRAM.exe [SETUP.exe] (run under Xvfb by the Windows
// build's tests).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "database/station_db.hpp"
#include "loopback_socket.hpp"
#include "page_client.hpp"
#include "program_window.hpp"
#include "support/virtual_radio_process.hpp"
#include "support/wait.hpp"

namespace {

using namespace std::chrono_literals;

std::string g_wine_run;
std::string g_program;
std::string g_setup;
// What ProgramWindow starts: the program itself unless a test says otherwise.
std::vector<std::string> g_command;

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

std::vector<std::string> program_command() { return g_command.empty() ? std::vector{g_wine_run, g_program} : g_command; }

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

// The browser page's server works in the Windows build: the page and its socket, with the state.
TEST(ProgramUnderWine, ServesTheBrowserPageAndItsSocket) {
    const std::uint16_t port = LoopbackSocket::bound().port();  // free now; the program takes it
    ProgramWindow program(std::nullopt, {{"web_enabled", "1"}, {"web_port", std::to_string(port)}});
    ASSERT_TRUE(program.wait_for_window(60s));
    std::string page;
    ASSERT_TRUE(wait_until([&] { return status_line(page = get("127.0.0.1", port, "/")) == "HTTP/1.1 200 OK"; }, 20s));
    EXPECT_NE(body_of(page).find("/app.js"), std::string::npos);
    PageSocket socket("127.0.0.1", port, "http://127.0.0.1");  // CivetWeb's client sends no port in Host
    ASSERT_TRUE(socket.opened());
    ASSERT_TRUE(wait_until([&] { return socket.first("state").has_value(); }, 10s));
    EXPECT_EQ((*socket.first("state"))["values"]["frequency"], 14'074'000);
    EXPECT_FALSE(PageSocket("127.0.0.1", port, "http://evil.example").opened());
    program.request_close();
    EXPECT_EQ(program.wait_for_exit(60s), 0);
}

// A Windows of its own for the installer, made fresh by the Wine runner at the first command.
class InstallerUnderWine : public ::testing::Test {
protected:
    void SetUp() override {
        if (g_setup.empty()) GTEST_SKIP() << "no installer named on the command line";
        prefix = std::filesystem::absolute(std::filesystem::path(g_program).parent_path() / "installer-prefix");
        (void)run("wineserver -k 2>/dev/null");
        std::filesystem::remove_all(prefix);
        ::setenv("KESTRIN_WINE_PREFIX", prefix.c_str(), 1);
    }
    void TearDown() override {
        g_command.clear();
        ::unsetenv("KESTRIN_WINE_PREFIX");
    }

    // A shell command with the prefix's environment; its exit status.
    int run(const std::string& command) const {
        const std::string line = "WINEPREFIX='" + prefix.string() + "' WINEDEBUG=-all WINEDLLOVERRIDES='mscoree,mshtml=' " +
                                 "KESTRIN_WINE_PREFIX='" + prefix.string() + "' " + command;
        const int status = std::system(line.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // Waits until every program of the prefix has ended (an uninstaller runs from a copy of itself).
    bool all_ended() const { return run("timeout 120 wineserver -w") == 0; }

    std::filesystem::path drive_c() const { return prefix / "drive_c"; }
    std::filesystem::path install_dir() const { return drive_c() / "Program Files" / "Orvane Kestrin"; }
    std::filesystem::path shortcut() const {
        return drive_c() / "ProgramData" / "Microsoft" / "Windows" / "Start Menu" / "Programs" / "Orvane Kestrin.lnk";
    }
    // %APPDATA%\Orvane Kestrin of the prefix's one user.
    std::filesystem::path data_dir() const {
        for (const auto& user : std::filesystem::directory_iterator(drive_c() / "users"))
            if (user.path().filename() != "Public") return user.path() / "AppData" / "Roaming" / "Orvane Kestrin";
        return {};
    }
    // Whether the system's list of installed programs has the program, read from the registry's file.
    bool listed_as_installed() const {
        std::ifstream file(prefix / "system.reg");
        const std::string registry{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
        const auto key = registry.find("[Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\Uninstall\\\\Orvane Kestrin]");
        if (key == std::string::npos) return false;
        const std::string entry = registry.substr(key, registry.find("\n\n", key) - key);
        return entry.find("\"DisplayName\"=\"Orvane Kestrin\"") != std::string::npos &&
               entry.find("\"UninstallString\"=\"\\\"C:\\\\Program Files\\\\Orvane Kestrin\\\\uninstall.exe\\\"\"") !=
                   std::string::npos;
    }

    std::filesystem::path prefix;
};

TEST_F(InstallerUnderWine, InstallsStartsFromTheStartMenuKeepsDataInAppDataAndUninstallsKeepingIt) {
    ASSERT_EQ(run("'" + g_wine_run + "' '" + g_setup + "' /S"), 0);
    ASSERT_TRUE(all_ended());
    for (const char* file : {"orvane-kestrin.exe", "orvane-kestrin.installed", "uninstall.exe", "DejaVuSans.ttf"})
        EXPECT_TRUE(std::filesystem::exists(install_dir() / file)) << file;
    ASSERT_TRUE(std::filesystem::exists(shortcut()));
    EXPECT_TRUE(listed_as_installed());

    // Started as the Start menu starts it: from its shortcut, in the installation folder.
    g_command = {g_wine_run, "start", "C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs\\Orvane Kestrin.lnk"};
    {
        ProgramWindow program;
        ASSERT_TRUE(program.wait_for_window(90s));
        EXPECT_TRUE(wait_until([&] { return std::filesystem::exists(data_dir() / "info.txt"); }, 20s));
        program.request_close();
        ASSERT_TRUE(all_ended());
    }
    ASSERT_TRUE(std::filesystem::exists(data_dir() / "memories.db"));
    EXPECT_FALSE(std::filesystem::exists(install_dir() / "memories.db"));
    EXPECT_FALSE(std::filesystem::exists(install_dir() / "info.txt"));

    // The operator picks the radio's port; the next start connects through it.
    const std::string port = "COM35";
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(data_dir());
    ASSERT_TRUE(StationDb::save_settings({{"port_name", port}}).ok());
    std::filesystem::current_path(previous);
    {
        VirtualRadioProcess radio({"--link", (prefix / "dosdevices" / "com35").string()});
        ASSERT_TRUE(radio.ok());
        ProgramWindow program;
        ASSERT_TRUE(program.wait_for_window(90s));
        ASSERT_TRUE(connects(program, radio));
        program.screenshot("installed_connected.png");
        program.request_close();
        ASSERT_TRUE(all_ended());
    }
    EXPECT_EQ(settings_in(data_dir()).at("port_name"), port);

    ASSERT_EQ(run("'" + g_wine_run + "' '" + (install_dir() / "uninstall.exe").string() + "' /S"), 0);
    ASSERT_TRUE(all_ended());
    EXPECT_FALSE(std::filesystem::exists(install_dir())) << "the program's folder outlived the uninstaller";
    EXPECT_FALSE(std::filesystem::exists(shortcut()));
    EXPECT_FALSE(listed_as_installed());
    EXPECT_TRUE(std::filesystem::exists(data_dir() / "memories.db")) << "the uninstaller took the operator's data";
    EXPECT_TRUE(std::filesystem::exists(data_dir() / "info.txt"));
}

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: wine_program_tests WINE_RUN PROGRAM.exe [SETUP.exe]\n");
        return 2;
    }
    g_wine_run = argv[1];
    g_program = argv[2];
    if (argc == 4) g_setup = argv[3];
    return RUN_ALL_TESTS();
}
