/*
 * Runs the program as a separate process and handles it from outside. The constructor prepares the
 * working directory and its database, spawns the program there and opens the test's own connection
 * to the X server. wait_for_window then looks for the title in the tree of windows and keeps the
 * window's number, which the queries, the pointer and the close request need, so it has to succeed
 * before them. Input goes through the xdotool command, the rest through Xlib, except for
 * screenshots of the whole screen. wait_for_exit collects the exit status and forgets the process,
 * so that nothing is sent to its number afterwards.
 */
#include "program_window.hpp"

#include <gtest/gtest.h>

#include "temp_workdir.hpp"

// Xlib's macros (None, Bool, Status...) clash with C++ names: it comes after everything else.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <thread>
#include <vector>

// POSIX leaves this declaration to the program that uses it.
extern char** environ;

namespace {

// Compared whole, so any change to the program's title, version included, has to be made here too.
constexpr const char* kTitle = "Orvane --Kestrin-- - V14.51.0";

// The header keeps the connection as void*, which spares the files including it Xlib's macros.
Display* x_display(void* display) { return static_cast<Display*>(display); }

// Windows come and go while the tree is walked (Wine makes and destroys its own): one gone between
// the listing and a question about it only means "not this one" here, where Xlib's default handler
// would end the test's process.
int ignore_x_error(Display*, XErrorEvent*) { return 0; }

std::string window_name(Display* display, Window window) {
    XTextProperty property;
    if (!XGetWMName(display, window, &property) || !property.value) return {};
    // Copied by length before the memory goes back to Xlib; the bytes are taken as they are,
    // without converting their encoding.
    std::string name(reinterpret_cast<char*>(property.value), property.nitems);
    XFree(property.value);
    return name;
}

// Depth-first search for the mapped window carrying the program's title.
Window find_titled(Display* display, Window root) {
    Window parent_return, root_return;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, root, &root_return, &parent_return, &children, &count)) return 0;
    Window found = 0;
    for (unsigned i = 0; i < count && !found; ++i) {
        XWindowAttributes attributes;
        // The title alone is not enough: a window not yet mapped cannot be captured. One that does
        // not match is searched in turn, since a window manager may put the program's window
        // inside a frame of its own.
        if (XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable &&
            window_name(display, children[i]) == kTitle)
            found = children[i];
        else
            found = find_titled(display, children[i]);
    }
    if (children) XFree(children);
    return found;
}

}  // namespace

ProgramWindow::ProgramWindow(std::optional<std::string> display, const SettingsPairs& settings,
                             std::optional<std::filesystem::path> workdir) {
    if (workdir) {
        workdir_ = *workdir;
        owns_workdir_ = false;
    } else {
        // mkdtemp writes the chosen name over the six X's, so it needs a string of its own that it
        // may change.
        std::string pattern = (std::filesystem::temp_directory_path() / "kestrin-window-XXXXXX").string();
        workdir_ = mkdtemp(pattern.data());
    }
    if (!settings.empty()) {
        // The database calls take no path, so the test's own process moves into the working
        // directory for them, then back.
        const auto previous = std::filesystem::current_path();
        std::filesystem::current_path(workdir_);
        (void)StationDb::initialize_database();
        EXPECT_TRUE(StationDb::save_settings(settings).ok());
        std::filesystem::current_path(previous);
    }

    std::vector<std::string> environment;
    // DISPLAY is left out of the copy and added back at most once, so the program never finds two
    // values for it.
    for (char** entry = environ; *entry; ++entry) {
        const std::string variable = *entry;
        if (variable.rfind("DISPLAY=", 0) != 0) environment.push_back(variable);
    }
    const char* current = std::getenv("DISPLAY");
    // Only a missing display falls back to the test's own. An empty one stays empty: the program
    // gets no DISPLAY and no connection is opened here.
    if (!display && current) display = current;
    if (display && !display->empty()) environment.push_back("DISPLAY=" + *display);
    // These point into the strings above, so they are gathered only once that vector is complete:
    // adding to it could move them. The null marks the end, as for argv.
    std::vector<char*> envp;
    for (std::string& variable : environment) envp.push_back(variable.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The actions run in the order they are added: the change of directory comes first, so that
    // stderr.txt lands in the working directory. A relative program path would also be looked up
    // from there.
    posix_spawn_file_actions_addchdir_np(&actions, workdir_.c_str());
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // Emptied at each start, so a second run in the same directory does not show the first one's
    // errors.
    posix_spawn_file_actions_addopen(&actions, 2, "stderr.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<std::string> command = program_command();
    std::vector<char*> argv;
    for (std::string& argument : command) argv.push_back(argument.data());
    argv.push_back(nullptr);
    // With -1 the other methods know that there is no process to signal or wait for.
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);

    if (display && !display->empty()) {
        XSetErrorHandler(ignore_x_error);
        display_ = XOpenDisplay(display->c_str());
    }
}

ProgramWindow::~ProgramWindow() {
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        // Collects the killed process, which would otherwise stay as a zombie until the tests end.
        waitpid(pid_, nullptr, 0);
    }
    if (display_) XCloseDisplay(x_display(display_));
    // The working directory is left for inspection when a test failed.
    if (owns_workdir_ && !::testing::Test::HasFailure()) {
        // Passing an error code keeps a failed removal from throwing out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(workdir_, ignored);
    }
}

bool ProgramWindow::wait_for_window(std::chrono::seconds limit) {
    if (!display_) return false;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        // Searched afresh at each turn, since the window may appear at any moment; zero means not
        // found yet.
        window_ = find_titled(x_display(display_), DefaultRootWindow(x_display(display_)));
        if (window_) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

std::string ProgramWindow::title() const { return window_name(x_display(display_), window_); }

WindowGeometry ProgramWindow::geometry() const {
    WindowGeometry geometry;
    XWindowAttributes attributes;
    if (XGetWindowAttributes(x_display(display_), window_, &attributes)) {
        geometry.width = attributes.width;
        geometry.height = attributes.height;
    }
    XSizeHints hints;
    long supplied = 0;
    // Without a minimum size among the hints, the minimum stays at zero.
    if (XGetWMNormalHints(x_display(display_), window_, &hints, &supplied) && (hints.flags & PMinSize)) {
        geometry.min_width = hints.min_width;
        geometry.min_height = hints.min_height;
    }
    return geometry;
}

void ProgramWindow::xdotool(const std::string& arguments) const {
    (void)std::system(("xdotool " + arguments).c_str());
}

std::string ProgramWindow::pointer_to(int x, int y) const {
    // With --window the coordinates count from the window's corner, not the screen's.
    return "mousemove --window " + std::to_string(window_) + " " + std::to_string(x) + " " + std::to_string(y);
}

void ProgramWindow::click(int x, int y) const { xdotool(pointer_to(x, y) + " click 1"); }

// For example, -3 notches become "click --repeat 3 5": the sign picks the button and the size the
// number of clicks.
void ProgramWindow::scroll(int x, int y, int notches) const {
    // X reports the wheel as buttons 4 (away) and 5 (towards).
    xdotool(pointer_to(x, y) + " click --repeat " + std::to_string(std::abs(notches)) + (notches > 0 ? " 4" : " 5"));
}

void ProgramWindow::move_pointer(int x, int y) const { xdotool(pointer_to(x, y)); }

// Through XTest, like a real keyboard: the window under the pointer has the focus.
void ProgramWindow::key_down(const std::string& key) const { xdotool("keydown " + key); }
void ProgramWindow::key_up(const std::string& key) const { xdotool("keyup " + key); }
void ProgramWindow::press_key(const std::string& key) const { xdotool("key " + key); }
void ProgramWindow::type_text(const std::string& text) const { xdotool("type --delay 20 '" + text + "'"); }

void ProgramWindow::take_keyboard() const {
    Display* display = x_display(display_);
    XSetInputFocus(display, window_, RevertToPointerRoot, CurrentTime);
    // Waits until the server has handled the change: xdotool uses another connection, and its keys
    // could otherwise arrive first.
    XSync(display, False);
}

WindowImage ProgramWindow::capture() const {
    Display* display = x_display(display_);
    WindowImage image;
    XWindowAttributes attributes;
    // A window that is gone gives an empty image, so check its width before asking for a pixel.
    if (!XGetWindowAttributes(display, window_, &attributes)) return image;
    XImage* shown = XGetImage(display, window_, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (!shown) return image;
    image.width = attributes.width;
    image.height = attributes.height;
    image.pixels.reserve(static_cast<std::size_t>(image.width * image.height));
    // Shifts the mask down to its lowest set bit and the pixel by as much. With mask 0xff00, pixel
    // 0x123456 is shifted by 8 and gives 0x34, or 52. The range follows the mask's width: 0 to 255
    // for eight bits.
    const auto channel = [](unsigned long pixel, unsigned long mask) {
        int shift = 0;
        while (mask && !(mask & 1)) { mask >>= 1; ++shift; }
        return static_cast<int>((pixel >> shift) & mask);
    };
    // Rows on the outside, as WindowImage::at expects.
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const unsigned long pixel = XGetPixel(shown, x, y);
            image.pixels.push_back({channel(pixel, shown->red_mask), channel(pixel, shown->green_mask),
                                    channel(pixel, shown->blue_mask)});
        }
    XDestroyImage(shown);
    return image;
}

bool ProgramWindow::screenshot(const std::string& file_name) const {
    const std::string command = "import -window root " + (workdir_ / file_name).string();
    return std::system(command.c_str()) == 0;
}

void ProgramWindow::request_close() const {
    Display* display = x_display(display_);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window_;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    // 32 says that the data is read as the long values set below.
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window_, False, NoEventMask, &event);
    // Without it the event could stay in Xlib's buffer and the program would never see the
    // request.
    XFlush(display);
}

void ProgramWindow::send_signal(int number) const {
    // The test matters: kill with -1 would signal every process the user may signal.
    if (pid_ > 0) kill(pid_, number);
}

std::optional<int> ProgramWindow::wait_for_exit(std::chrono::seconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (pid_ > 0 && std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        // WNOHANG returns at once with 0 while the program runs, which lets the loop keep to its
        // limit.
        const pid_t done = waitpid(pid_, &status, WNOHANG);
        if (done == pid_) {
            // Once collected, the number may be given to another process, so it is forgotten.
            pid_ = -1;
            // A death by signal is reported as a shell does: SIGTERM, 15, gives 143, apart from
            // the program's own small exit codes.
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // After a timeout the program is still running; the destructor ends it.
    return std::nullopt;
}

std::string ProgramWindow::error_output() const { return read_bytes(workdir_ / "stderr.txt"); }
