// Crashes on Windows: an unhandled exception (access violation and the like) reaches the filter,
// abort() (a failed assertion, std::terminate) raises SIGABRT. The port is overlapped, so the
// write has a request and an event of its own, made at install time: nothing is allocated then.
#include <windows.h>

#include <atomic>
#include <csignal>

#include "comm/civ_commands.hpp"
#include "comm/crash_release.hpp"

namespace {

constexpr std::intptr_t kNone = 0;
constexpr DWORD kWriteLimitMs = 200;

std::atomic<std::intptr_t> g_armed_port{kNone};
HANDLE g_write_done = nullptr;
LPTOP_LEVEL_EXCEPTION_FILTER g_previous_filter = nullptr;

void write_receive() {
    const auto port = reinterpret_cast<HANDLE>(g_armed_port.exchange(kNone));
    if (port == nullptr || g_write_done == nullptr) return;
    OVERLAPPED request{};
    request.hEvent = g_write_done;
    DWORD written = 0;
    if (::WriteFile(port, civ::kReleaseFrames, sizeof civ::kReleaseFrames, nullptr, &request) ||
        ::GetLastError() == ERROR_IO_PENDING) {
        if (::WaitForSingleObject(g_write_done, kWriteLimitMs) == WAIT_OBJECT_0)
            ::GetOverlappedResult(port, &request, &written, FALSE);
        else
            ::CancelIoEx(port, &request);
    }
}

// Then the search goes on: the system's crash report, or a debugger, still sees the crash.
LONG WINAPI release_on_exception(EXCEPTION_POINTERS* exception) {
    write_receive();
    return g_previous_filter ? g_previous_filter(exception) : EXCEPTION_CONTINUE_SEARCH;
}

void release_on_abort(int signal_number) {
    write_receive();
    std::signal(signal_number, SIG_DFL);
    std::raise(signal_number);
}

}  // namespace

void install_crash_release() {
    g_write_done = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    g_previous_filter = ::SetUnhandledExceptionFilter(release_on_exception);
    std::signal(SIGABRT, release_on_abort);
}

void arm_crash_release(std::intptr_t port) { g_armed_port = port; }

void disarm_crash_release(std::intptr_t port) {
    std::intptr_t expected = port;
    g_armed_port.compare_exchange_strong(expected, kNone);
}
