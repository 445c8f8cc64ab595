#pragma once
// Unbounded FIFO channel between two threads. A send never blocks; once the receiving end is
// released the send fails and the message is dropped. Receives never block either: a receiver
// that waits for something else meanwhile has each send wake it (notify_on_send).
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

namespace detail {
template <typename T>
struct ChannelState {
    std::mutex mutex;
    std::deque<T> queue;
    int senders = 1;
    bool receiver_alive = true;
    std::function<void()> on_send;
};
}  // namespace detail

template <typename T>
class Sender {
public:
    explicit Sender(std::shared_ptr<detail::ChannelState<T>> state) : state_(std::move(state)) {}
    Sender(const Sender& other) : state_(other.state_) {
        if (state_) {
            std::lock_guard lock(state_->mutex);
            ++state_->senders;
        }
    }
    Sender(Sender&&) noexcept = default;
    Sender& operator=(Sender other) noexcept {
        std::swap(state_, other.state_);
        return *this;
    }
    ~Sender() {
        if (state_) {
            std::lock_guard lock(state_->mutex);
            --state_->senders;
        }
    }

    // False when the receiver is gone; the message is then dropped.
    bool send(T message) {
        std::lock_guard lock(state_->mutex);
        if (!state_->receiver_alive) return false;
        state_->queue.push_back(std::move(message));
        if (state_->on_send) state_->on_send();
        return true;
    }

private:
    std::shared_ptr<detail::ChannelState<T>> state_;
};

template <typename T>
class Receiver {
public:
    explicit Receiver(std::shared_ptr<detail::ChannelState<T>> state) : state_(std::move(state)) {}
    Receiver(Receiver&&) noexcept = default;
    Receiver& operator=(Receiver other) noexcept {
        std::swap(state_, other.state_);
        return *this;
    }
    Receiver(const Receiver&) = delete;
    ~Receiver() {
        if (state_) {
            std::lock_guard lock(state_->mutex);
            state_->receiver_alive = false;
            state_->queue.clear();  // queued messages are discarded with the receiver
        }
    }

    // The next message, or nothing when the queue is empty (or every sender is gone).
    std::optional<T> try_receive() {
        std::lock_guard lock(state_->mutex);
        if (state_->queue.empty()) return std::nullopt;
        T message = std::move(state_->queue.front());
        state_->queue.pop_front();
        return message;
    }

    // Has every later send call `notify` on the sending thread, once the message is queued.
    // It runs under the channel's lock: it must be quick and must not use the channel.
    void notify_on_send(std::function<void()> notify) {
        std::lock_guard lock(state_->mutex);
        state_->on_send = std::move(notify);
    }

    bool senders_gone() const {
        std::lock_guard lock(state_->mutex);
        return state_->senders == 0;
    }

private:
    std::shared_ptr<detail::ChannelState<T>> state_;
};

template <typename T>
std::pair<Sender<T>, Receiver<T>> make_channel() {
    auto state = std::make_shared<detail::ChannelState<T>>();
    return {Sender<T>(state), Receiver<T>(state)};
}
