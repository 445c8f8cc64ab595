// SIGINT and SIGTERM. A signal handler may only do async-signal-safe work: it raises a lock-free
// flag and writes one byte into a pipe; a helper thread watching the pipe does the waking.
#include "gui/stop_request.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <system_error>
#include <thread>

namespace {

constexpr std::array kSignals = {SIGINT, SIGTERM};

std::atomic<bool> g_requested{false};
std::atomic<int> g_pipe_input{-1};
static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<int>::is_always_lock_free);

void on_stop_signal(int) {
    const int saved_errno = errno;
    g_requested.store(true);
    const char byte = 1;
    // The pipe does not block: when it is full, a wake-up is pending already.
    (void)!::write(g_pipe_input.load(), &byte, 1);
    errno = saved_errno;
}

// Until the pipe's input is closed; every byte read is one or more requests.
void watch(int pipe_output, const std::function<void()>& wake) {
    for (;;) {
        pollfd readable{pipe_output, POLLIN, 0};
        if (::poll(&readable, 1, -1) < 0 && errno != EINTR) return;
        std::array<char, 16> bytes;
        const ssize_t got = ::read(pipe_output, bytes.data(), bytes.size());
        if (got == 0) return;
        if (got > 0) wake();
        else if (errno != EAGAIN && errno != EINTR) return;
    }
}

}  // namespace

struct StopRequests::Listener {
    int pipe_output = -1;
    int pipe_input = -1;
    std::array<struct sigaction, kSignals.size()> previous{};
    std::thread watcher;
};

StopRequests::StopRequests(std::function<void()> wake) : listener_(std::make_unique<Listener>()) {
    int ends[2];
    // Without the pipe nothing could wake the loop: the system's own handling stays.
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) return;
    try {
        listener_->watcher = std::thread(watch, ends[0], std::move(wake));
    } catch (const std::system_error&) {
        ::close(ends[0]);
        ::close(ends[1]);
        return;
    }
    listener_->pipe_output = ends[0];
    listener_->pipe_input = ends[1];
    g_pipe_input.store(ends[1]);

    struct sigaction action {};
    action.sa_handler = on_stop_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;  // other threads' system calls carry on where they can
    for (std::size_t i = 0; i < kSignals.size(); ++i) ::sigaction(kSignals[i], &action, &listener_->previous[i]);
}

StopRequests::~StopRequests() {
    if (!listener_->watcher.joinable()) return;
    for (std::size_t i = 0; i < kSignals.size(); ++i) ::sigaction(kSignals[i], &listener_->previous[i], nullptr);
    g_pipe_input.store(-1);
    ::close(listener_->pipe_input);  // the watcher reads the end of the pipe and returns
    listener_->watcher.join();
    ::close(listener_->pipe_output);
}

bool StopRequests::requested() const { return g_requested.load(); }
