#pragma once
// An application built in a fresh working directory with no serial port, and a command channel
// the test reads in place of a link worker.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/radio_app.hpp"
#include "fake_link.hpp"
#include "temp_workdir.hpp"

inline AppServices no_ports() {
    AppServices services;
    services.list_ports = [] { return std::vector<std::string>{}; };
    return services;
}

// Services without ports that count the probable-stations lookups.
struct Counted {
    int lookups = 0;
    AppServices services() {
        AppServices s = no_ports();
        s.stations_near = [this](std::uint64_t) {
            ++lookups;
            return std::vector<EibiStation>{};
        };
        return s;
    }
};

class AppTest : public ::testing::Test {
protected:
    // Pretends a link is up: commands the application sends land in `sent`.
    void attach_link(RadioApp& target) { link_.attach(target); }
    std::vector<LinkCommand> sent() { return link_.sent(); }
    void deliver(LinkEvent event) { link_.deliver(std::move(event)); }

    TempWorkdir workdir_;
    FakeLink link_;
};
