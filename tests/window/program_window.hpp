#pragma once
// Runs the real orvane-kestrin in a fresh temporary working directory on the current X display
// (the tests run under Xvfb), finds its window, takes screenshots and closes it the way an
// operator does, with a window-manager close request, so the program's exit hook runs:
//
//     ProgramWindow program;              // starts the program
//     ASSERT_TRUE(program.wait_for_window());
//     program.screenshot("main.png");     // PNG in the working directory
//     program.request_close();
//     EXPECT_EQ(program.wait_for_exit(), 0);
//     read_bytes(program.workdir() / "info.txt");
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "database/station_db.hpp"

struct WindowGeometry {
    int width = 0;
    int height = 0;
    int min_width = 0;
    int min_height = 0;
};

// One colour as the screen shows it.
struct Rgb {
    int r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

// What the window shows, pixel by pixel.
struct WindowImage {
    int width = 0;
    int height = 0;
    std::vector<Rgb> pixels;  // row by row
    Rgb at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

// The command that starts the program, one argument per entry. Each test program that runs the
// program defines it: the Linux build's own, or the Windows build's through Wine.
std::vector<std::string> program_command();

class ProgramWindow {
public:
    // Starts the program; with `display` empty, without any display at all. `settings` are in
    // the settings table of its database before it starts (as a previous run would have left them).
    // With `workdir`, the program starts again in the working directory of an earlier run, which
    // then outlives this object.
    explicit ProgramWindow(std::optional<std::string> display = std::nullopt, const SettingsPairs& settings = {},
                           std::optional<std::filesystem::path> workdir = std::nullopt);
    ~ProgramWindow();
    ProgramWindow(const ProgramWindow&) = delete;
    ProgramWindow& operator=(const ProgramWindow&) = delete;

    const std::filesystem::path& workdir() const { return workdir_; }

    // Waits until the program's top-level window is mapped.
    bool wait_for_window(std::chrono::seconds limit = std::chrono::seconds(20));
    std::string title() const;
    WindowGeometry geometry() const;
    // Left click at a point of the window (through the X server, as a real click).
    void click(int x, int y) const;
    // Turns the mouse wheel over a point of the window, `notches` away from the operator
    // (negative: towards).
    void scroll(int x, int y, int notches) const;
    // Moves the pointer to a point of the window without clicking.
    void move_pointer(int x, int y) const;
    // Keys pressed, held and released through the X server, by their X names ("space", "Up").
    void key_down(const std::string& key) const;
    void key_up(const std::string& key) const;
    void press_key(const std::string& key) const;
    // Types text as a keyboard would, one key after the other (UTF-8; no single quote).
    void type_text(const std::string& text) const;
    // Gives the window the keyboard, as a window manager does on a click: keys then reach it
    // wherever the pointer is (with no window manager, X sends them to the window under the pointer).
    void take_keyboard() const;
    WindowImage capture() const;
    bool screenshot(const std::string& file_name) const;
    // Sends WM_DELETE_WINDOW, as a window manager's close button does.
    void request_close() const;
    // Sends a signal to the program, as Ctrl-C (SIGINT) or a session ending (SIGTERM) does.
    void send_signal(int number) const;
    // The exit status, or nothing when the program did not end in time.
    std::optional<int> wait_for_exit(std::chrono::seconds limit = std::chrono::seconds(20));
    // What the program wrote to its standard error stream.
    std::string error_output() const;

private:
    void xdotool(const std::string& arguments) const;
    std::string pointer_to(int x, int y) const;

    std::filesystem::path workdir_;
    bool owns_workdir_ = true;
    pid_t pid_ = -1;
    void* display_ = nullptr;
    unsigned long window_ = 0;
};
