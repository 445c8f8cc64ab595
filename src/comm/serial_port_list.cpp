// Port enumeration through libserialport, which lists real ports with their USB descriptions (it
// cannot open pseudo-terminals, which is why opening goes through the platform file instead).
// Neither function opens a port.
#include <libserialport.h>

#include "comm/serial_port.hpp"

std::optional<std::vector<std::string>> enumerate_serial_ports() {
    sp_port** ports = nullptr;
    if (sp_list_ports(&ports) != SP_OK) return std::nullopt;
    std::vector<std::string> names;
    for (sp_port** port = ports; *port != nullptr; ++port) names.emplace_back(sp_get_port_name(*port));
    sp_free_port_list(ports);
    return names;
}

std::string describe_serial_port(const std::string& name) {
    sp_port* port = nullptr;
    if (sp_get_port_by_name(name.c_str(), &port) != SP_OK) return {};
    const char* description = sp_get_port_transport(port) == SP_TRANSPORT_USB ? sp_get_port_description(port) : nullptr;
    std::string text = description ? description : "";
    sp_free_port(port);
    return text;
}
