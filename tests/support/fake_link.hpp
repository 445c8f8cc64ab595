#pragma once
// The far ends of a link that is not there: what the application sends is collected, and events
// can be delivered as if the radio had answered.
#include <optional>
#include <vector>

#include "app/radio_app.hpp"

class FakeLink {
public:
    // Hands the application fresh channel ends and marks the link up.
    void attach(RadioApp& app) {
        auto [commands_tx, commands_rx] = make_channel<LinkCommand>();
        auto [events_tx, events_rx] = make_channel<LinkEvent>();
        app.link.command_tx = std::move(commands_tx);
        app.link.event_rx = std::move(events_rx);
        app.link.connected = true;
        commands_.emplace(std::move(commands_rx));
        events_.emplace(std::move(events_tx));
    }

    // Every command sent since the last call, in order.
    std::vector<LinkCommand> sent() {
        std::vector<LinkCommand> all;
        while (auto command = commands_->try_receive()) all.push_back(std::move(*command));
        return all;
    }

    void deliver(LinkEvent event) { events_->send(std::move(event)); }

private:
    std::optional<Receiver<LinkCommand>> commands_;
    std::optional<Sender<LinkEvent>> events_;
};
