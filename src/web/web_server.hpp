#pragma once
// The web server behind the browser page: serves the page's files and one WebSocket per page, on
// threads of its own (CivetWeb's, and one sender per page). It never touches the application:
// pages' actions go to the interface thread through `messages`, waking it with `repaint`, and
// what a page is sent comes from the outbox the interface fills for it.
//
// Off the loopback address every request must carry the token (the page's address has it, a
// cookie carries it afterwards): without it, 403 and nothing else. A WebSocket upgrade must come
// from the page's own origin. Requests are bounded in size; a page's message too (its connection
// closes); at most kMaxPages pages at once, the next one is told why and closed.
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "common/channel.hpp"
#include "common/repaint.hpp"
#include "common/result.hpp"
#include "web/web_messages.hpp"

struct mg_context;
struct mg_connection;

struct WebServerSettings {
    std::string address = "127.0.0.1";
    std::uint16_t port = 7300;
    // Required of every request when not empty.
    std::string token;
    // Told to each page when it connects.
    std::string version;
};

class WebServer {
public:
    static constexpr std::size_t kMaxPages = 4;
    // The longest request head (request line and headers) accepted.
    static constexpr std::size_t kMaxRequestBytes = 8192;

    // Listens and starts serving. The error is a French text for the operator.
    static Result<std::unique_ptr<WebServer>> start(WebServerSettings settings, Sender<WebMessage> messages,
                                                    RepaintRequest repaint);
    // Closes every page and stops listening.
    ~WebServer();
    WebServer(const WebServer&) = delete;
    WebServer& operator=(const WebServer&) = delete;

    const WebServerSettings& settings() const { return settings_; }
    std::size_t pages() const { return page_count_.load(); }

    // CivetWeb's callbacks, which find the server through their user data.
    int on_request(mg_connection* connection);
    int on_page_request(mg_connection* connection);
    void on_socket_ready(mg_connection* connection);
    int on_socket_data(mg_connection* connection, int bits, const char* data, std::size_t length);
    void on_socket_closed(const mg_connection* connection);

private:
    struct Page {
        WebPageId id = 0;
        std::shared_ptr<PageOutbox> outbox;
        std::thread sender;
    };

    WebServer(WebServerSettings settings, Sender<WebMessage> messages, RepaintRequest repaint);
    bool has_token(mg_connection* connection) const;
    void deliver(WebMessage message);
    void send_to_page(mg_connection* connection, std::shared_ptr<PageOutbox> outbox) const;
    void end_page(Page& page);

    WebServerSettings settings_;
    Sender<WebMessage> messages_;
    RepaintRequest repaint_;
    mg_context* context_ = nullptr;
    std::mutex pages_mutex_;
    std::map<const mg_connection*, Page> pages_;
    std::atomic<std::size_t> page_count_{0};
    std::atomic<WebPageId> last_page_id_{0};
};
