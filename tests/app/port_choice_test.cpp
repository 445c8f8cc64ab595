// Finding the radio among the serial ports by what the system says of each, with the port
// enumeration and descriptions replaced.
#include <gtest/gtest.h>

#include <map>

#include "app/port_choice.hpp"
#include "app/radio_app.hpp"
#include "temp_workdir.hpp"

namespace {

using Ports = std::vector<std::string>;

// Checks how a port is picked from the descriptions, first in single_radio_port() alone and then
// through a RadioApp built on replaced services. The application makes its choice while it is
// constructed: a saved port that is present wins, then a radio that is the only one, else the
// saved name stays. A later refresh updates the names and descriptions together but leaves the
// choice as it was.
TEST(PortChoice, OnlyASingleRadioIsChosen) {
    const struct {
        const char* name;
        Ports descriptions;
        std::optional<std::string> chosen;
    } cases[] = {
        {"no description", {"", ""}, std::nullopt},
        {"the radio's bridge", {"CP2102 USB to UART Bridge Controller", "IC-7300 12001234"}, "/dev/ttyUSB1"},
        {"any case", {"ic-7300 12001234", ""}, "/dev/ttyUSB0"},
        {"two radios", {"IC-7300 12001234", "IC-7300 12005678"}, std::nullopt},
    };
    // The two lists run in parallel: the description at index 1 belongs to /dev/ttyUSB1, so a
    // single match there returns that name. No match or two matches return nothing.
    for (const auto& c : cases)
        EXPECT_EQ(single_radio_port({"/dev/ttyUSB0", "/dev/ttyUSB1"}, c.descriptions), c.chosen) << c.name;
    EXPECT_EQ(port_label("/dev/ttyUSB1", "IC-7300 12001234"), "/dev/ttyUSB1 — IC-7300 12001234");
    EXPECT_EQ(port_label("/dev/ttyS0", ""), "/dev/ttyS0");
}

// Builds services that answer from a fixed table of port names and descriptions. Both functions
// capture their own copy, because the parameter is gone once the services are returned. The names
// come out in the map's sorted order, and describing a name outside the table throws.
AppServices ports_described(std::map<std::string, std::string> described) {
    AppServices services;
    services.list_ports = [described] {
        Ports names;
        for (const auto& [name, description] : described) names.push_back(name);
        return names;
    };
    services.describe_port = [described](const std::string& name) { return described.at(name); };
    return services;
}

TEST(PortChoice, TheRadioIsPreselectedWhenTheSavedPortIsMissing) {
    const std::map<std::string, std::string> one_radio = {{"/dev/ttyS0", ""}, {"/dev/ttyUSB1", "IC-7300 12001234"}};
    const std::map<std::string, std::string> two_radios = {{"/dev/ttyUSB1", "IC-7300 1"}, {"/dev/ttyUSB2", "IC-7300 2"}};
    const struct {
        const char* name;
        std::map<std::string, std::string> ports;
        std::optional<std::string> saved;
        std::string chosen;
    } cases[] = {
        {"nothing saved", one_radio, std::nullopt, "/dev/ttyUSB1"},
        {"saved port gone", one_radio, "/dev/ttyUSB0", "/dev/ttyUSB1"},
        {"saved port present", one_radio, "/dev/ttyS0", "/dev/ttyS0"},
        {"two radios", two_radios, "/dev/ttyUSB0", "/dev/ttyUSB0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew in each case, before the database is initialized, so that a port saved by one
        // case is not found by the next.
        TempWorkdir workdir;
        StationDb::initialize_database();
        if (c.saved) {
            ASSERT_TRUE(StationDb::save_settings({{"port_name", *c.saved}}));
        }
        // The settings have to be saved by now, since the constructor reads them and settles the
        // port.
        RadioApp app(ports_described(c.ports));
        EXPECT_EQ(app.link.port_name, c.chosen);
    }
}

TEST(PortChoice, DescriptionsFollowTheListWhenItIsRefreshed) {
    TempWorkdir workdir;
    // Captured by reference below so that the test can plug in a port later; declared before the
    // application so that it outlives it.
    std::map<std::string, std::string> present = {{"/dev/ttyS0", ""}};
    AppServices services;
    services.list_ports = [&present] {
        Ports names;
        for (const auto& [name, description] : present) names.push_back(name);
        return names;
    };
    services.describe_port = [&present](const std::string& name) { return present.at(name); };
    RadioApp app(services);
    // One empty description for the one port, not an empty list: the two lists keep the same
    // length.
    EXPECT_EQ(app.link.port_descriptions, Ports{""});
    present["/dev/ttyUSB0"] = "IC-7300 12001234";
    app.refresh_ports();
    EXPECT_EQ(app.link.available_ports, (Ports{"/dev/ttyS0", "/dev/ttyUSB0"}));
    EXPECT_EQ(app.link.port_descriptions, (Ports{"", "IC-7300 12001234"}));
    EXPECT_EQ(app.link.port_name, "/dev/ttyS0");  // a refresh never changes the choice
}

}  // namespace
