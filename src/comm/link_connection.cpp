/*
 * Opens the port, hands it to a worker on a detached thread and gives the caller a handle to wait
 * on. As a detached thread cannot be joined, its end is reported through a small state shared by
 * the thread and the handle. The port listing functions only forward to the serial port layer.
 */
#include "comm/link_connection.hpp"

#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

#include "comm/link_worker.hpp"
#include "comm/serial_port.hpp"
#include "comm/wakeup.hpp"

namespace {
constexpr auto kPortTimeout = std::chrono::milliseconds(10);
constexpr const char* kOpenErrorPrefix = "Erreur d'ouverture: ";
}  // namespace

// Held by shared_ptr on both sides, so the worker can still report its end after the handle is
// gone. The mutex guards `ended`.
struct LinkHandle::State {
    std::mutex mutex;
    std::condition_variable changed;
    bool ended = false;

    void mark_ended() {
        {
            std::lock_guard lock(mutex);
            ended = true;
        }
        // Notified after the lock is released, so a woken waiter does not block on it at once.
        changed.notify_all();
    }
};

bool LinkHandle::wait_until_ended(std::chrono::milliseconds limit) const {
    std::unique_lock lock(state_->mutex);
    // The predicate covers a worker that ended before the call as well as spurious wake-ups; at
    // the limit its last value is returned.
    return state_->changed.wait_for(lock, limit, [this] { return state_->ended; });
}

Result<LinkHandle> start_link(const std::string& port_name, std::uint32_t baud_rate,
                              Receiver<LinkCommand> commands, Sender<LinkEvent> events,
                              StopFlag stop_flag, RepaintRequest repaint) {
    // Created before the port is opened, so a failure here leaves the port untouched.
    auto wakeup = Wakeup::create();
    if (!wakeup) return Error{kOpenErrorPrefix + wakeup.error()};
    auto port = open_serial_port(port_name, baud_rate, kPortTimeout);
    if (!port) return Error{kOpenErrorPrefix + port.error()};

    auto state = std::make_shared<LinkHandle::State>();
    auto worker = std::make_unique<LinkWorker>(std::move(port).value(), std::move(wakeup).value(),
                                               std::move(commands), std::move(events),
                                               std::move(stop_flag), std::move(repaint));
    try {
        // The closure owns the worker alone, and is mutable so that it can destroy it before
        // reporting the end.
        std::thread([worker = std::move(worker), state]() mutable {
            worker->run();
            worker.reset();  // closes the port before anyone waiting is told the worker has ended
            state->mark_ended();
        }).detach();
    } catch (const std::system_error& failure) {
        // The closure, and with it the port and the channel ends, is gone already.
        return Error{kOpenErrorPrefix + os_error_text(failure.code().value())};
    }
    return LinkHandle(std::move(state));
}

std::optional<std::vector<std::string>> list_serial_ports() { return enumerate_serial_ports(); }

std::string serial_port_description(const std::string& name) { return describe_serial_port(name); }
