/*
 * Creates both channels at construction, so commands can be queued before a worker exists.
 * Starting moves the worker's two ends into it, which allows one start per probe. Events are
 * stamped when collected, not when sent.
 */
#include "support/link_probe.hpp"

#include "support/wait.hpp"

LinkProbe::LinkProbe() {
    auto [command_sender, command_receiver] = make_channel<LinkCommand>();
    auto [event_sender, event_receiver] = make_channel<LinkEvent>();
    commands_.emplace(std::move(command_sender));
    worker_commands_.emplace(std::move(command_receiver));
    events_.emplace(std::move(event_receiver));
    worker_events_.emplace(std::move(event_sender));
}

Status LinkProbe::start(const std::string& port) {
    // The callback holds its own share of the counter, which stays alive even if the worker
    // outlasts the probe.
    auto repaints = repaints_;
    auto started = start_link(port, 115200, std::move(*worker_commands_), std::move(*worker_events_),
                              stop_flag_, [repaints] { ++*repaints; });
    worker_commands_.reset();
    worker_events_.reset();
    if (!started) return Error{started.error()};
    handle_.emplace(std::move(started).value());
    return {};
}

void LinkProbe::disconnect(bool was_transmitting) {
    if (was_transmitting) send(SetPtt{false});
    send(Disconnect{});
    stop_flag_->raise();
}

void LinkProbe::collect() {
    if (!events_) return;
    while (auto event = events_->try_receive()) seen_.push_back({std::chrono::steady_clock::now(), std::move(*event)});
}

std::optional<SeenEvent> LinkProbe::wait_for(const std::function<bool(const LinkEvent&)>& match,
                                             std::chrono::milliseconds limit) {
    // Kept between polls, so each event is tested once. Events seen before the call count too.
    std::size_t checked = 0;
    std::optional<SeenEvent> found;
    wait_until([&] {
        collect();
        for (; checked < seen_.size() && !found; ++checked)
            if (match(seen_[checked].event)) found = seen_[checked];
        return found.has_value();
    }, limit);
    return found;
}

// Also false when no worker was started.
bool LinkProbe::wait_until_ended(std::chrono::milliseconds limit) const {
    return handle_ && handle_->wait_until_ended(limit);
}
