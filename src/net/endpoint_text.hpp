#pragma once
// How an address and port are written for the operator: "127.0.0.1:4532", "[::1]:4532".
#include <string>

inline std::string endpoint_text(const std::string& address, const std::string& port) {
    const bool ipv6 = address.find(':') != std::string::npos;
    return (ipv6 ? "[" + address + "]" : address) + ":" + port;
}
