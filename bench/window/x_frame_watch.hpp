#pragma once
// Watches, through the X server's DAMAGE extension, what a program shows in its window: when its
// first frame appears, and how often and how much of the window it changes afterwards. Rectangles
// that arrive within a couple of milliseconds of each other belong to one frame.
#include <chrono>
#include <functional>
#include <string>
#include <vector>

struct ShownFrame {
    std::chrono::steady_clock::time_point at;  // when its first rectangle arrived
    long pixels = 0;
};

class XFrameWatch {
public:
    // Watches the top-level windows titled `title` created from now on, on $DISPLAY.
    explicit XFrameWatch(std::string title);
    ~XFrameWatch();
    XFrameWatch(const XFrameWatch&) = delete;
    XFrameWatch& operator=(const XFrameWatch&) = delete;

    bool ok() const { return display_ != nullptr; }

    // Handles X events until `deadline`, or until `done` says so after an event.
    void watch_until(std::chrono::steady_clock::time_point deadline, const std::function<bool()>& done = {});

    const std::vector<ShownFrame>& frames() const { return frames_; }
    // The watched program's window, 0 until it showed something.
    unsigned long window() const { return window_; }
    // Forgets the window and its frames, for the next program.
    void reset();

private:
    void handle_next_event();

    std::string title_;
    void* display_ = nullptr;
    int damage_event_ = 0;
    unsigned long window_ = 0;
    std::vector<unsigned long> others_;  // windows found not to be the watched one
    std::vector<ShownFrame> frames_;
    unsigned long last_time_ = 0;  // X server time of the last rectangle, in ms
};
