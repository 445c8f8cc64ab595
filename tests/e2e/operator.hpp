#pragma once
// What an operator does and sees, for tests that drive the real program: where the controls of a
// 1200 × 800 window are, the radio's side of the link as its frame log shows it, and the store
// the program leaves in its working directory.
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "database/station_db.hpp"
#include "program_window.hpp"
#include "support/virtual_radio_process.hpp"

struct Point {
    int x = 0;
    int y = 0;
};

// Places read off screenshots of the window at its first size.
namespace screen {
constexpr Point kConnect{1100, 19};        // " Connecter le Transceiver ", then " Déconnecter " under it
constexpr Point kLamp{858, 17};            // the connection lamp's centre
constexpr Point kReadout{197, 207};        // the frequency readout, inside the VFO column
constexpr Point kIdle{590, 650};           // empty space under the second column, inside the window
constexpr Point kOutside{1250, 850};       // on the screen, beyond the window's corner
constexpr Point kVfoABox{24, 86};          // top left of the line of VFO A: lamp, name, frequency
constexpr Point kTxMeter{421, 349};        // a segment of the third meter row, drawn only while transmitting
constexpr Point kBandsTab{840, 70};
constexpr Point kMemoriesTab{901, 70};
constexpr Point kScheduleTab{938, 70};
constexpr Point kDownload{859, 102};       // "📥 Télécharger" on the schedule page
constexpr Point kSearchField{866, 127};    // "Fréq / Station" on the schedule page
constexpr int kPageLeft = 795, kPageTop = 85, kPageRight = 1170, kPageBottom = 260;  // under the station tabs
constexpr int kStatusTop = 779, kStatusBottom = 798;  // the status line at the foot of the window
}  // namespace screen

namespace lamp {
constexpr Rgb kOnline{0, 230, 118};
constexpr Rgb kOffline{229, 57, 53};
}  // namespace lamp

// Another program's small window on the same display, mapped at once: it can take the keyboard
// from the program's window, as a dialog or an Alt-Tab does.
class OtherWindow {
public:
    OtherWindow();
    ~OtherWindow();
    OtherWindow(const OtherWindow&) = delete;
    OtherWindow& operator=(const OtherWindow&) = delete;
    void take_keyboard() const;

private:
    void* display_ = nullptr;
    unsigned long window_ = 0;
};

// Waits until the window is mapped and its first frame drawn (the lamp shows, offline), so that
// clicks are not lost on a window still settling.
bool opens(ProgramWindow& program);

// Frames the radio read, from the `from`-th one on, as "FE FE 94 E0 ... FD".
std::vector<std::string> received(VirtualRadioProcess& radio, std::size_t from = 0);
// Whether the radio reads `frame` (after its `from`-th received frame) within `limit`.
bool radio_hears(VirtualRadioProcess& radio, std::size_t from, const std::string& frame,
                 std::chrono::milliseconds limit = std::chrono::seconds(3));

// Whether the radio, after the `from`-th frame of its log (both directions), has sent `frame`
// `times` times within `limit`.
bool radio_sends(VirtualRadioProcess& radio, std::size_t from, const std::string& frame, int times,
                 std::chrono::milliseconds limit = std::chrono::seconds(3));

// Clicks the connect button until the radio hears the start of a burst (a click can be lost
// while the window is still settling). Returns the index of the burst's first frame.
std::optional<std::size_t> connect(const ProgramWindow& program, VirtualRadioProcess& radio);

// Clicks a tab of the station column until its page shows. Clicks faster than frames are drawn
// are lost, so the next click waits for this one's page.
bool select_tab(const ProgramWindow& program, Point tab);

// Waits until the pixel at `point` shows `colour`.
bool shows(const ProgramWindow& program, Point point, Rgb colour,
           std::chrono::milliseconds limit = std::chrono::seconds(5));

// The pixels of a rectangle of the window: compared whole, they tell two texts apart.
std::vector<Rgb> region_of(const WindowImage& image, int left, int top, int right, int bottom);
// The status line's pixels.
std::vector<Rgb> status_line(const WindowImage& image);
// The rightmost column of the status line that is not its background: how long its text is.
int status_text_end(const WindowImage& image);

// Store operations run in the program's working directory, where its memories.db lives.
SettingsMap settings_in(const std::filesystem::path& workdir);
std::size_t memories_in(const std::filesystem::path& workdir);
std::size_t schedule_rows_in(const std::filesystem::path& workdir);
