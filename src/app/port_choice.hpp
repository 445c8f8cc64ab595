#pragma once
// Finding the radio among the serial ports from what the system says of each (the radio's USB
// serial bridge gives its name, "IC-7300 ...").
#include <optional>
#include <string>
#include <vector>

// The port whose description names the IC-7300, when exactly one does.
std::optional<std::string> single_radio_port(const std::vector<std::string>& ports,
                                             const std::vector<std::string>& descriptions);
// The port used when none was saved: the radio's, else the first one, else "COM3".
std::string default_port_name(const std::vector<std::string>& ports, const std::optional<std::string>& radio_port);
// A port as the port list shows it: the name, and its description beside it when it has one.
std::string port_label(const std::string& name, const std::string& description);
