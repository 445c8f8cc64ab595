/*
 * Picks the radio's serial port by its description, whatever the letter case, and supplies the
 * default port and the labels for the list.
 */
#include "app/port_choice.hpp"

#include <algorithm>
#include <cctype>

namespace {

bool names_the_radio(std::string description) {
    // toupper is undefined for negative values, which a plain char can hold for bytes outside
    // ASCII; hence the unsigned char.
    std::transform(description.begin(), description.end(), description.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return description.find("IC-7300") != std::string::npos;
}

}  // namespace

std::optional<std::string> single_radio_port(const std::vector<std::string>& ports,
                                             const std::vector<std::string>& descriptions) {
    std::optional<std::string> found;
    // Port and description pair up by index, so a port beyond the shorter list is not considered.
    for (std::size_t i = 0; i < std::min(ports.size(), descriptions.size()); ++i) {
        if (!names_the_radio(descriptions[i])) continue;
        // With two matches neither is preferred, and default_port_name then takes the first port
        // listed.
        if (found) return std::nullopt;
        found = ports[i];
    }
    return found;
}

std::string default_port_name(const std::vector<std::string>& ports, const std::optional<std::string>& radio_port) {
    if (radio_port) return *radio_port;
    return ports.empty() ? "COM3" : ports.front();
}

std::string port_label(const std::string& name, const std::string& description) {
    return description.empty() ? name : name + " — " + description;
}
