#pragma once
// A server of the program that the operator turns on and off and places at an address and port of
// their choosing in the communication window: the rig-control server and the browser pages'
// server. Both start from the settings as typed, hand what their connections ask to the
// application through a channel, keep why they could not listen, and show one status line.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "common/channel.hpp"
#include "common/decimal.hpp"
#include "net/endpoint_text.hpp"

struct ListeningSettings {
    bool enabled = false;
    std::string address = "127.0.0.1";
    std::string port;  // as typed; read when the server starts
};

template <class Server, class Message>
class ListeningServer {
public:
    // What the server's connections ask, while it listens.
    std::optional<Receiver<Message>> messages;

    // Stops the server, then starts it again if `settings` say so. `start(port, sender)` listens
    // and returns the server or, as a French text for the operator, why it cannot.
    template <class Start>
    void restart(const ListeningSettings& settings, Start start) {
        stop();
        if (!settings.enabled) return;
        // Port 0 lets the system choose a free port; the status then shows which.
        const auto port = parse_unsigned<std::uint16_t>(settings.port);
        if (!port) {
            error_ = "Port invalide : " + settings.port;
            return;
        }
        auto [sender, receiver] = make_channel<Message>();
        auto started = start(*port, std::move(sender));
        if (!started) {
            error_ = "Impossible d'écouter sur " + endpoint_text(settings.address, settings.port) + " : " + started.error();
            return;
        }
        server_ = std::move(started).value();
        messages = std::move(receiver);
    }
    // Closes every connection and stops listening.
    void stop() {
        server_.reset();
        messages.reset();
        error_.clear();
    }
    const Server* server() const { return server_.get(); }
    // Why the server does not listen although enabled (empty when it does, or is off).
    const std::string& error() const { return error_; }

private:
    std::unique_ptr<Server> server_;
    std::string error_;
};

// "Écoute sur 127.0.0.1:4532 — 2 clients": where a server listens and how many `connection`s
// (a word whose plural takes an s) it has.
std::string listening_text(const std::string& address, std::uint16_t port, std::size_t connections,
                           const std::string& connection);
// A server that does not listen: why, or "Serveur arrêté" when it was turned off.
std::string not_listening_text(const std::string& error);
