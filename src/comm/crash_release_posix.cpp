// Fatal signals on POSIX systems: the handler only calls write(2), sigaction and raise, which are
// async-signal-safe, and reads one atomic descriptor.
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <iterator>

#include "comm/civ_commands.hpp"
#include "comm/crash_release.hpp"

namespace {

constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
constexpr int kNone = -1;

std::atomic<int> g_armed_port{kNone};
static_assert(std::atomic<int>::is_always_lock_free);
// Whatever handled these signals before (the default, or a sanitizer's report): it runs next.
struct sigaction g_previous[std::size(kFatalSignals)];

void release_and_die(int signal_number, siginfo_t* info, void*) {
    const int port = g_armed_port.exchange(kNone);
    if (port != kNone) {
        const ssize_t written = ::write(port, civ::kReleaseFrames, sizeof civ::kReleaseFrames);
        (void)written;  // nothing more can be done from here
    }
    for (std::size_t i = 0; i < std::size(kFatalSignals); ++i)
        if (kFatalSignals[i] == signal_number) ::sigaction(signal_number, &g_previous[i], nullptr);
    // A fault comes back on return, with its own address, to the handler restored; a signal sent
    // by kill or raise (abort among them) does not, so it is sent again.
    if (info->si_code <= 0) ::raise(signal_number);
}

}  // namespace

void install_crash_release() {
    struct sigaction action {};
    action.sa_sigaction = release_and_die;
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < std::size(kFatalSignals); ++i) ::sigaction(kFatalSignals[i], &action, &g_previous[i]);
}

void arm_crash_release(std::intptr_t port) { g_armed_port = static_cast<int>(port); }

void disarm_crash_release(std::intptr_t port) {
    int expected = static_cast<int>(port);
    g_armed_port.compare_exchange_strong(expected, kNone);
}
