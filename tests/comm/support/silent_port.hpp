#pragma once
// A serial port to a radio that never answers, for watching when a link worker writes and how it
// waits. Every write and every wait goes into a log the test keeps. A wait lasts the limit the
// worker asks for; held, a wait the worker asks for at all lasts until its wake-up is raised, so
// that whatever the worker writes after a held wait was started by a command or by the stop.
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "comm/serial_port.hpp"
#include "support/hex.hpp"

class SilentPort final : public SerialPort {
public:
    enum class Waits { as_asked, held };

    struct Entry {
        std::string written;               // the bytes of a write, empty for a wait
        std::chrono::milliseconds limit{};  // a wait: the limit the worker asked for
        bool woken = false;                 // a wait the wake-up ended
    };

    class Log {
    public:
        std::vector<Entry> entries() const {
            std::lock_guard lock(mutex_);
            return entries_;
        }
        bool waiting() const {
            std::lock_guard lock(mutex_);
            return waiting_;
        }

    private:
        friend class SilentPort;
        mutable std::mutex mutex_;
        std::vector<Entry> entries_;
        bool waiting_ = false;
    };

    // A held wait that nothing wakes ends after this, so that a broken wake-up fails the test
    // instead of hanging it.
    static constexpr auto kLongestHeldWait = std::chrono::seconds(10);

    SilentPort(std::shared_ptr<Log> log, Waits waits) : log_(std::move(log)), waits_(waits) {}

    Status write_all(std::span<const std::uint8_t> bytes) override {
        std::lock_guard lock(log_->mutex_);
        log_->entries_.push_back({hex_text(bytes)});
        return {};
    }

    // No system port behind it: a crash has nothing to write to.
    std::intptr_t native_handle() const override { return -1; }

    Result<std::size_t> read_some(std::span<std::uint8_t>, std::chrono::milliseconds limit,
                                  const Wakeup& wakeup) override {
        {
            std::lock_guard lock(log_->mutex_);
            log_->waiting_ = true;
        }
        const bool held = waits_ == Waits::held && limit > std::chrono::milliseconds(0);
        const bool woken = wakeup.wait(held ? kLongestHeldWait : limit);
        std::lock_guard lock(log_->mutex_);
        log_->waiting_ = false;
        log_->entries_.push_back({"", limit, woken});
        return std::size_t{0};
    }

private:
    std::shared_ptr<Log> log_;
    Waits waits_;
};
