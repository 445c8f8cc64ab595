// What the real window costs, under the X server it is started from (window_cost.sh gives it an
// Xvfb of its own): CPU, frames shown per second and memory, first connected to the virtual
// IC-7300 with its S-meter moving after every window was opened once, then with the scope open,
// then with the scope shown on one browser page instead (and the bytes a second the page is sent),
// then offline and idle; and the time from start to the first frame in an empty directory.
//
// Usage: window_cost_bench [seconds [program]]
//   seconds  length of each measurement (default 20)
//   program  another build of orvane-kestrin to measure, e.g. an earlier one to compare with
#include <civetweb.h>
#include <stdlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "child_process.hpp"
#include "database/station_db.hpp"
#include "x_frame_watch.hpp"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr const char* kTitle = "Orvane --Kestrin-- - V14.51.0";
constexpr int kStartRuns = 5;
// Where the program serves its browser page in the runs.
constexpr int kWebPort = 7399;

// Points of the 1200 x 800 window: the top bar's window buttons, its link button, and a place
// outside the window for the pointer to rest.
constexpr int kBarY = 18;
constexpr int kWindowButtonsX[] = {72, 211, 339, 463, 585, 672};
constexpr int kScopeButtonX = 672;
constexpr int kLinkButtonX = 1140;
constexpr int kAwayX = 1250, kAwayY = 880;

class TempDirectory {
public:
    TempDirectory() {
        std::string pattern = (std::filesystem::temp_directory_path() / "kestrin-window-bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~TempDirectory() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

struct Cost {
    double cpu_percent = 0.0;
    double frames_per_second = 0.0;
    double pixels_per_frame = 0.0;
    ResidentMemory memory;
    double page_bytes_per_second = 0.0;
};

Cost measure(XFrameWatch& watch, pid_t pid, std::chrono::seconds length) {
    const double cpu_before = cpu_seconds(pid);
    const auto start = Clock::now();
    watch.watch_until(start + length);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    Cost cost;
    cost.cpu_percent = 100.0 * (cpu_seconds(pid) - cpu_before) / seconds;
    long frames = 0, pixels = 0;
    for (const ShownFrame& frame : watch.frames())
        if (frame.at >= start) ++frames, pixels += frame.pixels;
    cost.frames_per_second = static_cast<double>(frames) / seconds;
    cost.pixels_per_frame = frames ? static_cast<double>(pixels) / static_cast<double>(frames) : 0.0;
    cost.memory = resident_memory(pid);
    return cost;
}

void print(const char* name, const Cost& cost) {
    std::printf("%-40s %6.2f %9.1f %12.0f %9.1f %9.1f\n", name, cost.cpu_percent, cost.frames_per_second,
                cost.pixels_per_frame, cost.memory.anonymous_kb / 1024.0, cost.memory.total_kb / 1024.0);
}

// Waits for the program's first frame; the time from `start`.
std::optional<double> first_frame(XFrameWatch& watch, Clock::time_point start) {
    watch.watch_until(start + 30s, [&] { return !watch.frames().empty(); });
    if (watch.frames().empty()) return std::nullopt;
    return std::chrono::duration<double>(watch.frames().front().at - start).count();
}

void click(const XFrameWatch& watch, int x, int y) {
    const std::string command = "xdotool mousemove --window " + std::to_string(watch.window()) + " " +
                                std::to_string(x) + " " + std::to_string(y) + " click 1";
    (void)std::system(command.c_str());
}

void move_pointer_away() {
    const std::string command = "xdotool mousemove " + std::to_string(kAwayX) + " " + std::to_string(kAwayY);
    (void)std::system(command.c_str());
}

// The settings a previous run would have left: the virtual transceiver's port.
bool set_port(const std::filesystem::path& workdir, const std::string& port) {
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(workdir);
    (void)StationDb::initialize_database();
    const bool saved =
        StationDb::save_settings({{"port_name", port}, {"web_enabled", "1"}, {"web_port", std::to_string(kWebPort)}}).ok();
    std::filesystem::current_path(previous);
    return saved;
}

bool wait_for_file(const std::filesystem::path& path) {
    for (int i = 0; i < 200 && !std::filesystem::exists(path); ++i) std::this_thread::sleep_for(10ms);
    return std::filesystem::exists(path);
}

std::string g_program = KESTRIN_PROGRAM;

// A browser page's socket that asks for the scope and counts what it is sent.
class CountingPage {
public:
    CountingPage() {
        mg_init_library(0);
        char error[256] = "";
        // CivetWeb's client sends its Host header without the port, and the server wants the
        // Origin to match the Host.
        const std::string origin = "http://127.0.0.1";
        connection_ = mg_connect_websocket_client("127.0.0.1", kWebPort, 0, error, sizeof error, "/ws", origin.c_str(),
                                                  on_data, nullptr, this);
        const std::string scope_on = R"({"type":"scope","on":true})";
        if (connection_) mg_websocket_client_write(connection_, MG_WEBSOCKET_OPCODE_TEXT, scope_on.data(), scope_on.size());
    }
    ~CountingPage() {
        if (connection_) mg_close_connection(connection_);
    }
    bool opened() const { return connection_ != nullptr; }
    std::uint64_t bytes() const { return bytes_.load(); }

private:
    static int on_data(mg_connection*, int, char*, std::size_t length, void* user) {
        static_cast<CountingPage*>(user)->bytes_ += length;
        return 1;
    }
    mg_connection* connection_ = nullptr;
    std::atomic<std::uint64_t> bytes_{0};
};

enum class Scope { closed, window, page };

// Connected, every window opened once; then the scope left open in the window, or shown on a
// browser page only, its sweeps streaming.
std::optional<Cost> connected_cost(XFrameWatch& watch, std::chrono::seconds length, Scope scope) {
    TempDirectory directory;
    const std::filesystem::path port = directory.path() / "ic7300";
    ChildProcess radio({VIRTUAL_IC7300, "--link", port.string()}, directory.path());
    if (!radio.started() || !wait_for_file(port) || !set_port(directory.path(), port.string())) return std::nullopt;
    ChildProcess program({g_program}, directory.path());
    if (!program.started() || !first_frame(watch, Clock::now())) return std::nullopt;

    watch.watch_until(Clock::now() + 1s);
    click(watch, kLinkButtonX, kBarY);
    for (int x : kWindowButtonsX) {  // every window opened once, then closed again
        click(watch, x, kBarY);
        watch.watch_until(Clock::now() + 500ms);
        click(watch, x, kBarY);
        watch.watch_until(Clock::now() + 300ms);
    }
    if (scope == Scope::window) click(watch, kScopeButtonX, kBarY);
    std::optional<CountingPage> page;
    if (scope == Scope::page && !page.emplace().opened()) return std::nullopt;
    move_pointer_away();
    watch.watch_until(Clock::now() + 3s);
    const std::uint64_t bytes_before = page ? page->bytes() : 0;
    Cost cost = measure(watch, program.pid(), length);
    if (page) cost.page_bytes_per_second = static_cast<double>(page->bytes() - bytes_before) / static_cast<double>(length.count());
    page.reset();
    program.stop();
    watch.reset();
    return cost;
}

}  // namespace

int main(int argc, char** argv) {
    const std::chrono::seconds length(argc > 1 ? std::max(1, std::atoi(argv[1])) : 20);
    if (argc > 2) g_program = argv[2];
    XFrameWatch watch(kTitle);
    if (!watch.ok()) {
        std::fprintf(stderr, "window_cost_bench needs an X display with the DAMAGE extension (see window_cost.sh)\n");
        return 1;
    }
    move_pointer_away();

    std::printf("%-40s %6s %9s %12s %9s %9s\n", "", "CPU %", "frames/s", "pixels/frame", "anon MB", "RSS MB");
    for (const Scope scope : {Scope::closed, Scope::window, Scope::page}) {
        const std::optional<Cost> connected = connected_cost(watch, length, scope);
        if (!connected) {
            std::fprintf(stderr, "the connected run did not start\n");
            return 1;
        }
        print(scope == Scope::closed   ? "connected, S-meter moving, windows seen"
              : scope == Scope::window ? "scope open, 15 sweeps/s"
                                       : "scope on one browser page, window's closed",
              *connected);
        if (scope == Scope::page) std::printf("  the page was sent %.0f bytes a second\n", connected->page_bytes_per_second);
    }

    std::vector<double> starts;
    for (int run = 0; run < kStartRuns; ++run) {
        TempDirectory directory;
        const auto start = Clock::now();
        ChildProcess program({g_program}, directory.path());
        const std::optional<double> seconds = first_frame(watch, start);
        if (!seconds) {
            std::fprintf(stderr, "the program showed no frame\n");
            return 1;
        }
        starts.push_back(*seconds);
        if (run == kStartRuns - 1) {
            watch.watch_until(Clock::now() + 2s);
            print("offline, idle", measure(watch, program.pid(), length));
        }
        program.stop();
        watch.reset();
    }
    std::sort(starts.begin(), starts.end());
    std::printf("start to first frame, empty directory: median %.3f s (fastest %.3f s, slowest %.3f s, %d runs)\n",
                starts[starts.size() / 2], starts.front(), starts.back(), kStartRuns);
    return 0;
}
