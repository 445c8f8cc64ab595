// Port enumeration through libserialport, which lists real ports (it cannot open pseudo-terminals,
// which is why opening goes through the platform file instead).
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
