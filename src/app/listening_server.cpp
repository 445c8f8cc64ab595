/*
 * Words the status line of a server, whether it listens or not.
 */
#include "app/listening_server.hpp"

#include "net/endpoint_text.hpp"

std::string listening_text(const std::string& address, std::uint16_t port, std::size_t connections,
                           const std::string& connection) {
    // The plural starts at two: "0 client", "1 client", "2 clients".
    return "Écoute sur " + endpoint_text(address, std::to_string(port)) + " — " + std::to_string(connections) + " " +
           connection + (connections > 1 ? "s" : "");
}

std::string not_listening_text(const std::string& error) { return error.empty() ? "Serveur arrêté" : error; }
