#pragma once
// Remote operation from a browser, seen from the application: the server as the operator set it
// up ("Accès par navigateur" in the communication window), the pages connected now and what each
// was last sent. The pages act through the same operator actions as the window; a page that keys
// the radio owns that transmission, which ends when the page goes or falls silent.
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "app/listening_server.hpp"
#include "common/repaint.hpp"
#include "web/web_server.hpp"

class RadioApp;

// A page that keys the radio sends a heartbeat; this long without a word from it ends its transmission.
inline constexpr auto kPageSilenceLimit = std::chrono::seconds(2);

struct WebRemoteSettings : ListeningSettings {
    // Asked of every request off the loopback address; made once, then kept.
    std::string token;
};

class WebRemote : public ListeningServer<WebServer, WebMessage> {
public:
    struct Page {
        std::shared_ptr<PageOutbox> outbox;
        WebValues sent;  // what the page was told, as far as it knows
        bool wants_scope = false;
        std::uint64_t sweeps_seen = 0;  // the scope's sweep count when it was last sent one
        std::chrono::steady_clock::time_point last_heard{};
        // Since when meter readings wait for the scope's next sweep, to go with it.
        std::optional<std::chrono::steady_clock::time_point> meters_held_since;
    };

    WebRemoteSettings settings{{false, "127.0.0.1", "7300"}, {}};
    std::map<WebPageId, Page> pages;
    // Where a phone on the network reaches this machine: looked up when the server starts on every
    // address (0.0.0.0), since the link shows it.
    std::string network_address;

    // Stops the server, then starts it again if enabled.
    void restart(const RepaintRequest& repaint, const std::string& version);
    // Closes every page and stops listening.
    void stop();
};

// Whether a server on that address serves this machine alone (127.0.0.1, ::1, localhost): no
// token there. Any other address, even another of the loopback range, asks for the token.
bool serves_this_machine_only(const std::string& address);
// A new random token: 32 hexadecimal digits.
std::string make_web_token();

// The checkbox: writes the setting and starts or stops the server.
void set_web_remote_enabled(RadioApp& app, bool on);
// "Nouveau jeton": a new token, written, and the server started again with it; every page open
// with the old one is closed.
void renew_web_token(RadioApp& app);
// The address or port field was edited and left: both are written, and a running server moves.
void commit_web_remote_endpoint(RadioApp& app);
// "Écoute sur 127.0.0.1:7300 — 1 page", why it cannot listen, or "Serveur arrêté".
std::string web_remote_status(const RadioApp& app);
// The address to open in a browser, the token in it when one is needed; empty while stopped.
// A server on every address (0.0.0.0) is reached at this machine's address on the network.
std::string web_remote_link(const RadioApp& app);
