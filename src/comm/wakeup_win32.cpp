// The wake-up as a manual-reset event: raising signals it, taking resets it.
#include <windows.h>

#include "comm/serial_port.hpp"
#include "comm/wakeup.hpp"

namespace {
HANDLE event_of(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }
}  // namespace

Result<std::shared_ptr<Wakeup>> Wakeup::create() {
    // Manual-reset and initially unsignalled: a wait that ends leaves the event signalled, so only
    // take() lowers it.
    const HANDLE event = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (event == nullptr) return Error{os_error_text(static_cast<int>(::GetLastError()))};
    return std::shared_ptr<Wakeup>(new Wakeup(reinterpret_cast<std::intptr_t>(event)));
}

Wakeup::~Wakeup() { ::CloseHandle(event_of(handle_)); }

// Raising an event already signalled changes nothing, so several raises before a take() count as
// one.
void Wakeup::raise() { ::SetEvent(event_of(handle_)); }

void Wakeup::take() { ::ResetEvent(event_of(handle_)); }

bool Wakeup::wait(std::chrono::milliseconds limit) const {
    // A limit of zero only looks at the state and returns at once.
    return ::WaitForSingleObject(event_of(handle_), static_cast<DWORD>(limit.count())) == WAIT_OBJECT_0;
}
