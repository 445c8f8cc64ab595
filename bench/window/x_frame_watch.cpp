/*
 * Counts the frames a window with a given title shows, from the damage reports of the X server.
 * Windows get a damage object as they are created; the first damaged one with the right title
 * becomes window_, and its rectangles are grouped into frames_ by server time. The program has to
 * start after the watch is constructed, and reset() goes between programs so that the next window
 * can be found.
 */
#include "x_frame_watch.hpp"

// Xlib's macros (None, Bool, Status...) clash with C++ names: it comes after everything else.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>

#include <algorithm>

namespace {

// Measured from the previous report, not from the frame's first: reports at 100, 101 and 103 ms
// make one frame, and one at 106 begins another.
constexpr unsigned long kSameFrameMs = 2;

Display* x_display(void* display) { return static_cast<Display*>(display); }

// Windows come and go under the watch (and input-only ones cannot be watched): their errors
// are expected.
int ignore_error(Display*, XErrorEvent*) { return 0; }

std::string window_name(Display* display, Window window) {
    XTextProperty property;
    if (!XGetWMName(display, window, &property) || !property.value) return {};
    std::string name(reinterpret_cast<char*>(property.value), property.nitems);
    XFree(property.value);
    return name;
}

}  // namespace

XFrameWatch::XFrameWatch(std::string title) : title_(std::move(title)) {
    Display* display = XOpenDisplay(nullptr);
    int error_base = 0;
    if (!display || !XDamageQueryExtension(display, &damage_event_, &error_base)) {
        if (display) XCloseDisplay(display);
        return;
    }
    display_ = display;
    XSetErrorHandler(ignore_error);
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    // Waits until the server has taken the selection, so a program started right after
    // construction cannot create its window unnoticed.
    XSync(display, False);
}

XFrameWatch::~XFrameWatch() {
    if (display_) XCloseDisplay(x_display(display_));
}

void XFrameWatch::reset() {
    window_ = 0;
    others_.clear();
    frames_.clear();
    last_time_ = 0;
}

void XFrameWatch::handle_next_event() {
    Display* display = x_display(display_);
    XEvent event;
    XNextEvent(display, &event);
    if (event.type == CreateNotify) {
        // Watched from its creation on, so that not even the first frame is missed. The X server
        // hands a new program the window numbers of one that ended.
        const Window created = event.xcreatewindow.window;
        // Raw rectangles are reported one by one as drawing happens, with no need to subtract the
        // damage after each.
        XDamageCreate(display, created, XDamageReportRawRectangles);
        // A reused number must leave the list of rejected windows, or the new program's window
        // would be ignored without its name being asked.
        others_.erase(std::remove(others_.begin(), others_.end(), created), others_.end());
        return;
    }
    // Extension events are numbered from a base the server gives at run time.
    if (event.type != damage_event_ + XDamageNotify) return;
    const auto& damage = reinterpret_cast<const XDamageNotifyEvent&>(event);
    if (damage.drawable != window_) {
        if (window_ || std::find(others_.begin(), others_.end(), damage.drawable) != others_.end()) return;
        if (window_name(display, damage.drawable) != title_) {
            // Remembered so that its later damage costs no further name request to the server.
            others_.push_back(damage.drawable);
            return;
        }
        window_ = damage.drawable;
    }
    if (frames_.empty() || damage.timestamp - last_time_ > kSameFrameMs)
        frames_.push_back({std::chrono::steady_clock::now(), 0});
    // Overlapping rectangles count each time: 100 x 50 drawn twice adds 10000.
    frames_.back().pixels += static_cast<long>(damage.area.width) * damage.area.height;
    last_time_ = damage.timestamp;
}

void XFrameWatch::watch_until(std::chrono::steady_clock::time_point deadline, const std::function<bool()>& done) {
    Display* display = x_display(display_);
    for (;;) {
        // Xlib may already hold events that poll cannot see on the socket, so its queue is emptied
        // before waiting.
        while (XPending(display)) {
            handle_next_event();
            // Checked after each event, so the rest stay queued for the next call.
            if (done && done()) return;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return;
        pollfd connection{ConnectionNumber(display), POLLIN, 0};
        // Sleeps until the server sends something, at most 100 ms at a time, then looks at the
        // deadline again.
        poll(&connection, 1, static_cast<int>(std::min<long>(left.count(), 100)));
    }
}
