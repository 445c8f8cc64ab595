/*
 * Clicks the program's controls and judges the result from fresh window captures, the virtual
 * radio's frame log and the database in the working directory. The interactive checks poll a
 * condition until a limit passes, so a slow reaction delays a test instead of failing it at once.
 * For the radio checks, a caller notes a position in the log before acting and passes it in, so
 * that older frames cannot satisfy the check. The store helpers change the current directory of
 * the whole process while they run, so nothing relying on relative paths may run beside them.
 */
#include "operator.hpp"

#include <algorithm>
#include <cstdlib>

#include "support/wait.hpp"

// Xlib's macros (None, Bool, Status...) clash with C++ names: it comes after everything else.
#include <X11/Xlib.h>

using namespace std::chrono_literals;

namespace {

// StationDb works on memories.db of the current directory.
class InWorkdir {
public:
    explicit InWorkdir(const std::filesystem::path& workdir) : previous_(std::filesystem::current_path()) {
        std::filesystem::current_path(workdir);
    }
    ~InWorkdir() { std::filesystem::current_path(previous_); }
    InWorkdir(const InWorkdir&) = delete;
    InWorkdir& operator=(const InWorkdir&) = delete;

private:
    std::filesystem::path previous_;
};

// Adds up the three channel differences: 20 on each channel makes 60 and still counts as near, 21
// on each makes 63 and is far.
bool far_from(Rgb a, Rgb b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 60; }

}  // namespace

OtherWindow::OtherWindow() {
    Display* display = XOpenDisplay(nullptr);
    display_ = display;
    if (!display) return;
    window_ = XCreateSimpleWindow(display, DefaultRootWindow(display), 1210, 10, 60, 40, 0, 0, 0);
    // Selected before mapping: otherwise MapNotify might never be delivered and the loop below
    // would wait forever.
    XSelectInput(display, window_, StructureNotifyMask);
    XMapWindow(display, window_);
    // Focus may only go to a viewable window.
    XEvent event;
    do XNextEvent(display, &event);
    while (event.type != MapNotify);
}

OtherWindow::~OtherWindow() {
    if (!display_) return;
    XDestroyWindow(static_cast<Display*>(display_), window_);
    XCloseDisplay(static_cast<Display*>(display_));
}

void OtherWindow::take_keyboard() const {
    Display* display = static_cast<Display*>(display_);
    XSetInputFocus(display, window_, RevertToPointerRoot, CurrentTime);
    // Waits until the server has handled the focus request, which could otherwise still sit in
    // Xlib's buffer on return.
    XSync(display, False);
}

bool opens(ProgramWindow& program) {
    return program.wait_for_window() && shows(program, screen::kLamp, lamp::kOffline, std::chrono::seconds(10));
}

std::vector<std::string> received(VirtualRadioProcess& radio, std::size_t from) {
    std::vector<std::string> frames;
    const auto all = radio.received_frames();
    for (std::size_t i = from; i < all.size(); ++i) frames.push_back(all[i].bytes);
    return frames;
}

bool radio_hears(VirtualRadioProcess& radio, std::size_t from, const std::string& frame,
                 std::chrono::milliseconds limit) {
    return wait_until([&] {
        const auto frames = received(radio, from);
        return std::find(frames.begin(), frames.end(), frame) != frames.end();
    }, limit);
}

bool radio_sends(VirtualRadioProcess& radio, std::size_t from, const std::string& frame, int times,
                 std::chrono::milliseconds limit) {
    const auto sent = [&](const LoggedFrame& logged) { return !logged.received && logged.bytes == frame; };
    return wait_until([&] {
        // Here `from` counts frames of both directions, so an index taken from received_frames()
        // does not fit. Past the end of the log it is clamped and nothing is counted.
        const auto& all = radio.frames();
        return std::count_if(all.begin() + static_cast<std::ptrdiff_t>(std::min(from, all.size())), all.end(), sent) >=
               times;
    }, limit);
}

std::optional<std::size_t> connect(const ProgramWindow& program, VirtualRadioProcess& radio) {
    // The burst opens with the VFO selection; polls never carry a data byte after 07.
    const auto burst_start = [&](std::size_t from) -> std::optional<std::size_t> {
        const auto frames = received(radio, from);
        // The result is a position in the whole received log: with `from` at 40, a match at i = 2
        // gives 42.
        for (std::size_t i = 0; i < frames.size(); ++i)
            if (frames[i] == "FE FE 94 E0 07 00 FD" || frames[i] == "FE FE 94 E0 07 01 FD") return from + i;
        return std::nullopt;
    };
    const std::size_t before = radio.received_frames().size();
    std::optional<std::size_t> start;
    wait_until([&] {
        // Clicked again only after a second without a burst, because the same button disconnects
        // once the link is up.
        program.click(screen::kConnect.x, screen::kConnect.y);
        return wait_until([&] { return (start = burst_start(before)).has_value(); }, 1s);
    }, 10s);
    return start;
}

bool select_tab(const ProgramWindow& program, Point tab) {
    using namespace screen;
    const auto page = [&] { return region_of(program.capture(), kPageLeft, kPageTop, kPageRight, kPageBottom); };
    // Success means differing from this picture, so asking for the tab already open fails unless
    // its page changes.
    const std::vector<Rgb> before = page();
    return wait_until([&] {
        program.click(tab.x, tab.y);
        return wait_until([&] { return page() != before; }, 1s);
    }, 5s);
}

bool shows(const ProgramWindow& program, Point point, Rgb colour, std::chrono::milliseconds limit) {
    return wait_until([&] {
        const WindowImage image = program.capture();
        // The size test comes first, so a capture too small to hold the point counts as "not yet".
        return image.width > point.x && image.height > point.y && image.at(point.x, point.y) == colour;
    }, limit);
}

std::vector<Rgb> region_of(const WindowImage& image, int left, int top, int right, int bottom) {
    std::vector<Rgb> pixels;
    // Right and bottom are excluded: 795 to 1170 by 85 to 260 gives 375 × 175 pixels, row by row.
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) pixels.push_back(image.at(x, y));
    return pixels;
}

std::vector<Rgb> status_line(const WindowImage& image) {
    return region_of(image, 0, screen::kStatusTop, image.width, screen::kStatusBottom);
}

int status_text_end(const WindowImage& image) {
    // The background is sampled near the left edge; a line without text gives 0.
    const Rgb background = image.at(2, screen::kStatusTop + 2);
    int end = 0;
    for (int y = screen::kStatusTop; y < screen::kStatusBottom; ++y)
        for (int x = 0; x < image.width; ++x)
            if (far_from(image.at(x, y), background)) end = std::max(end, x);
    return end;
}

SettingsMap settings_in(const std::filesystem::path& workdir) {
    InWorkdir here(workdir);
    return StationDb::load_settings();
}

std::size_t memories_in(const std::filesystem::path& workdir) {
    InWorkdir here(workdir);
    return StationDb::list_memories().size();
}

std::size_t schedule_rows_in(const std::filesystem::path& workdir) {
    InWorkdir here(workdir);
    auto connection = StationDb::open_connection();
    // A failed open or query also gives 0, the same as an empty table.
    if (!connection) return 0;
    auto count = connection.value().prepare("SELECT COUNT(*) FROM eibi");
    if (!count || count.value().step() != Statement::Step::Row) return 0;
    return static_cast<std::size_t>(count.value().integer(0).value_or(0));
}
