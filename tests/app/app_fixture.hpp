#pragma once
// An application built in a fresh working directory with no serial port, and a command channel
// the test reads in place of a link worker.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/radio_app.hpp"
#include "temp_workdir.hpp"

inline AppServices no_ports() {
    AppServices services;
    services.list_ports = [] { return std::vector<std::string>{}; };
    return services;
}

class AppTest : public ::testing::Test {
protected:
    // Pretends a link is up: commands the application sends land in `sent`.
    void attach_link(RadioApp& target) {
        auto [tx, rx] = make_channel<LinkCommand>();
        auto [event_tx, event_rx] = make_channel<LinkEvent>();
        target.command_tx = std::move(tx);
        target.event_rx = std::move(event_rx);
        target.connected = true;
        commands_.emplace(std::move(rx));
        events_.emplace(std::move(event_tx));
    }

    std::vector<LinkCommand> sent() {
        std::vector<LinkCommand> all;
        while (auto command = commands_->try_receive()) all.push_back(std::move(*command));
        return all;
    }

    void deliver(LinkEvent event) { events_->send(std::move(event)); }

    TempWorkdir workdir_;
    std::optional<Receiver<LinkCommand>> commands_;
    std::optional<Sender<LinkEvent>> events_;
};
