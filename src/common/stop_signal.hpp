#pragma once
// Tells a worker thread to end. Raised from any thread, once; the worker looks at it between steps
// and, so that it need not wait for a time-out to see it, can have the raise wake it.
#include <atomic>
#include <functional>
#include <mutex>
#include <utility>

class StopSignal {
public:
    void raise() {
        raised_.store(true);
        std::lock_guard lock(mutex_);
        if (on_raise_) on_raise_();
    }
    bool raised() const { return raised_.load(); }

    // Has every later raise call `notify` on the raising thread.
    void notify_on_raise(std::function<void()> notify) {
        std::lock_guard lock(mutex_);
        on_raise_ = std::move(notify);
    }

private:
    std::atomic<bool> raised_{false};
    std::mutex mutex_;
    std::function<void()> on_raise_;
};
