#pragma once
// A signal that any thread raises and one thread waits for, alone or together with a serial port.
// Once raised it stays raised until taken, so a raise that comes between a look at the work to do
// and the next wait still ends that wait.
#include <chrono>
#include <cstdint>
#include <memory>

#include "common/result.hpp"

class Wakeup {
public:
    static Result<std::shared_ptr<Wakeup>> create();
    ~Wakeup();
    Wakeup(const Wakeup&) = delete;
    Wakeup& operator=(const Wakeup&) = delete;

    void raise();
    // Lowers it again; the waiter does this before it looks for work.
    void take();
    // True when it is raised, or is raised within `limit`. Leaves it raised.
    bool wait(std::chrono::milliseconds limit) const;

    // What the system waits on: a descriptor that is readable while raised (POSIX), or an event
    // that is signalled while raised (Windows).
    std::intptr_t native_handle() const { return handle_; }

private:
    explicit Wakeup(std::intptr_t handle) : handle_(handle) {}
    std::intptr_t handle_;
};
