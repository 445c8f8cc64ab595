#pragma once
// Plays the user interface's part around one link worker: holds the command sender and the event
// receiver, counts repaint requests and collects the events as they arrive.
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "comm/link_connection.hpp"

struct SeenEvent {
    std::chrono::steady_clock::time_point at;
    LinkEvent event;
};

class LinkProbe {
public:
    LinkProbe();

    // Starts the worker on `port` at 115200 bauds.
    Status start(const std::string& port);

    void send(LinkCommand command) { commands_->send(std::move(command)); }
    // What the disconnect routine does: SetPtt off if asked, Disconnect, then the stop flag.
    void disconnect(bool was_transmitting);
    // Drops the event receiver, as a user interface that has let go of the link does.
    void release_events() { events_.reset(); }

    // Takes every pending event into seen().
    void collect();
    const std::vector<SeenEvent>& seen() { collect(); return seen_; }
    // Waits until an event satisfies `match`; returns it.
    std::optional<SeenEvent> wait_for(const std::function<bool(const LinkEvent&)>& match,
                                      std::chrono::milliseconds limit);
    bool wait_until_ended(std::chrono::milliseconds limit) const;

    int repaints() const { return repaints_->load(); }

private:
    std::optional<Sender<LinkCommand>> commands_;
    std::optional<Receiver<LinkCommand>> worker_commands_;
    std::optional<Receiver<LinkEvent>> events_;
    std::optional<Sender<LinkEvent>> worker_events_;
    StopFlag stop_flag_ = std::make_shared<StopSignal>();
    std::shared_ptr<std::atomic<int>> repaints_ = std::make_shared<std::atomic<int>>(0);
    std::optional<LinkHandle> handle_;
    std::vector<SeenEvent> seen_;
};

template <typename Kind>
bool is(const LinkEvent& event) { return std::holds_alternative<Kind>(event); }
