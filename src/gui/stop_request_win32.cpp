// Ctrl-C, Ctrl-Break and the closing of the console the program was started from. The system
// calls the handler on a thread of its own, and ends the process as soon as the handler returns
// from a console close: the handler then waits, for a bounded time, until the exit hook is done.
#include "gui/stop_request.hpp"

#include <windows.h>

#include <atomic>
#include <mutex>

namespace {

std::atomic<bool> g_requested{false};
std::mutex g_wake_mutex;
std::function<void()> g_wake;
// Set once the listener is gone, that is once the window loop and the exit hook have ended.
// Never closed: a handler may still wait on it while the process ends.
const HANDLE g_finished = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
// The system allows five seconds to a handler of a console close.
constexpr DWORD kExitHookWait = 4000;

BOOL WINAPI on_console_event(DWORD event) {
    g_requested.store(true);
    {
        std::lock_guard lock(g_wake_mutex);
        if (g_wake) g_wake();
    }
    if (event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT || event == CTRL_SHUTDOWN_EVENT)
        ::WaitForSingleObject(g_finished, kExitHookWait);
    return TRUE;
}

}  // namespace

struct StopRequests::Listener {};

StopRequests::StopRequests(std::function<void()> wake) : listener_(std::make_unique<Listener>()) {
    {
        std::lock_guard lock(g_wake_mutex);
        g_wake = std::move(wake);
    }
    ::ResetEvent(g_finished);
    ::SetConsoleCtrlHandler(on_console_event, TRUE);
}

StopRequests::~StopRequests() {
    ::SetConsoleCtrlHandler(on_console_event, FALSE);
    {
        std::lock_guard lock(g_wake_mutex);
        g_wake = nullptr;
    }
    ::SetEvent(g_finished);
}

bool StopRequests::requested() const { return g_requested.load(); }
