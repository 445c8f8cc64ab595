// virtual-ic7300: a stand-in IC-7300 (CI-V address 94) on a pseudo-terminal, for tests and for
// running the program without a transceiver.
//
// Usage: virtual-ic7300 [--link PATH] [--log FILE] [--silent] [--seed N]
//   Prints the pseudo-terminal's path on the first line of standard output, then a line for each
//   text the CW keyer has sent or was stopped in ("CW envoyé : ...", "CW arrêté : <what was left>").
//   --link PATH  also keep a symbolic link to it at PATH (removed at exit)
//   --log FILE   write "<monotonic ms> rx|tx <hex bytes>" for every frame received and sent
//   --silent     start without answering (as a transceiver that is switched off)
//   --seed N     seed of the meter noise
// Operator actions, one per line on standard input (run with </dev/null when none are wanted):
//   dial HZ | mode CODE FILTER | signal HZ DB (a carrier on the scope) | other HZ (the unselected VFO) | firmware old|new (old refuses 25
//   and 26) | ptt on|off (off also stops the keyer) | scope on|off (the radio's own scope) | silent | talk |
//   hangup | quit
// Signals: SIGUSR1 = silent, SIGUSR2 = hangup, SIGTERM/SIGINT = quit.
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

#include "virtual_radio.hpp"

namespace {

struct Options {
    std::string link_path;
    std::string log_path;
    bool silent = false;
    std::uint32_t seed = 7300;
};

bool parse_options(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool has_value = i + 1 < argc;
        if (arg == "--link" && has_value) options.link_path = argv[++i];
        else if (arg == "--log" && has_value) options.log_path = argv[++i];
        else if (arg == "--seed" && has_value) options.seed = static_cast<std::uint32_t>(std::stoul(argv[++i]));
        else if (arg == "--silent") options.silent = true;
        else return false;
    }
    return true;
}

// Replaces an earlier link of ours, never a regular file that happens to sit at that path.
bool make_link(const std::string& target, const std::string& link_path) {
    struct stat existing {};
    if (lstat(link_path.c_str(), &existing) == 0) {
        if (!S_ISLNK(existing.st_mode)) {
            std::fprintf(stderr, "virtual-ic7300: %s exists and is not a link\n", link_path.c_str());
            return false;
        }
        unlink(link_path.c_str());
    }
    if (symlink(target.c_str(), link_path.c_str()) != 0) {
        std::fprintf(stderr, "virtual-ic7300: link %s: %s\n", link_path.c_str(), std::strerror(errno));
        return false;
    }
    return true;
}

volatile sig_atomic_t g_silence_requested = 0;
volatile sig_atomic_t g_hang_up_requested = 0;
volatile sig_atomic_t g_quit_requested = 0;

void on_signal(int number) {
    if (number == SIGUSR1) g_silence_requested = 1;
    else if (number == SIGUSR2) g_hang_up_requested = 1;
    else g_quit_requested = 1;
}

// Signals stay blocked except while waiting in ppoll, so none is missed between two waits.
sigset_t install_signal_handlers() {
    sigset_t handled, previous;
    sigemptyset(&handled);
    struct sigaction action {};
    action.sa_handler = on_signal;
    sigemptyset(&action.sa_mask);
    for (int number : {SIGUSR1, SIGUSR2, SIGTERM, SIGINT}) {
        sigaddset(&handled, number);
        sigaction(number, &action, nullptr);
    }
    sigprocmask(SIG_BLOCK, &handled, &previous);
    return previous;
}

// Cuts standard input into lines; false once it has ended.
bool read_control_lines(std::string& pending, vradio::VirtualRadio& radio, bool& stop) {
    char chunk[256];
    const ssize_t got = read(STDIN_FILENO, chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) return true;
    if (got <= 0) return false;
    pending.append(chunk, static_cast<std::size_t>(got));
    for (std::size_t end; !stop && (end = pending.find('\n')) != std::string::npos;) {
        const std::string line = pending.substr(0, end);
        pending.erase(0, end + 1);
        stop = radio.control(line) == vradio::VirtualRadio::After::stop;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parse_options(argc, argv, options)) {
        std::fprintf(stderr, "usage: virtual-ic7300 [--link PATH] [--log FILE] [--silent] [--seed N]\n");
        return 2;
    }
    auto line = vradio::PtyLine::open();
    if (!line) return 1;
    vradio::FrameLog log(options.log_path);
    if (!log.ok()) {
        std::fprintf(stderr, "virtual-ic7300: cannot write %s\n", options.log_path.c_str());
        return 1;
    }
    if (!options.link_path.empty() && !make_link(line->slave_path(), options.link_path)) return 1;

    std::printf("%s\n", line->slave_path().c_str());
    std::fflush(stdout);
    // Whoever started the radio may stop reading after the path: the CW lines are then lost, and
    // the radio keeps running.
    signal(SIGPIPE, SIG_IGN);

    const sigset_t wait_mask = install_signal_handlers();
    vradio::VirtualRadio radio(std::move(*line), log, options.seed, options.silent);
    std::string control_pending;
    bool control_open = true;
    bool stop = false;
    while (!stop) {
        pollfd fds[2] = {{radio.line_fd(), POLLIN, 0}, {control_open ? STDIN_FILENO : -1, POLLIN, 0}};
        // Streaming sweeps and the keyer wake the loop on time; otherwise it sleeps until something
        // arrives.
        timespec until_due{};
        const auto due = radio.next_due_at();
        if (due) {
            const auto wait = std::max(*due - std::chrono::steady_clock::now(), std::chrono::steady_clock::duration::zero());
            until_due.tv_sec = static_cast<time_t>(std::chrono::duration_cast<std::chrono::seconds>(wait).count());
            until_due.tv_nsec = static_cast<long>((wait % std::chrono::seconds(1)) / std::chrono::nanoseconds(1));
        }
        const int ready = ppoll(fds, 2, due ? &until_due : nullptr, &wait_mask);
        radio.run_due(std::chrono::steady_clock::now());
        if (g_silence_requested) radio.go_silent();
        if (g_hang_up_requested) radio.hang_up();
        if (g_hang_up_requested || g_quit_requested) break;
        if (ready <= 0) continue;
        if (fds[0].revents & POLLIN) radio.serve_line();
        if (fds[1].revents & (POLLIN | POLLHUP)) control_open = read_control_lines(control_pending, radio, stop);
    }
    if (!options.link_path.empty()) unlink(options.link_path.c_str());
    return 0;
}
