/*
 * Runs a CivetWeb server that gives browsers the page's files and holds one WebSocket per open
 * page. CivetWeb's threads enter through the free functions, which find the WebServer in the
 * context's user data. on_request checks each request before any handler sees it. An accepted
 * socket gets an entry in pages_, guarded by pages_mutex_, with an outbox and a sender thread of
 * its own. Actions travel to the interface through deliver; values, notices and sweeps come back
 * through the outbox. Closing a socket or destroying the server ends the page in a fixed order.
 */
#include "web/web_server.hpp"

#include <civetweb.h>

#include <chrono>
#include <cstring>
#include <string_view>
#include <utility>

#include "net/endpoint_text.hpp"
#include "web/page_files.hpp"
#include "web/web_protocol.hpp"

namespace {

constexpr const char* kTokenCookie = "kestrin_token";
constexpr const char* kSocketPath = "/ws";
// A page's own files may come from nowhere else, and may not be framed by another site.
constexpr const char* kSafetyHeaders =
    "Cache-Control: no-store\r\n"
    "X-Content-Type-Options: nosniff\r\n"
    "X-Frame-Options: DENY\r\n"
    "Referrer-Policy: no-referrer\r\n"
    "Content-Security-Policy: default-src 'self'; connect-src 'self'; img-src 'self' data:\r\n";
// Close codes of the WebSocket protocol: message too big, try again later (too many pages).
constexpr unsigned kCloseTooBig = 1009;
constexpr unsigned kCloseTryLater = 1013;

// The pointer is the one start() put in init.user_data, so the WebServer must outlive the CivetWeb
// context.
WebServer& server_of(const mg_connection* connection) {
    return *static_cast<WebServer*>(mg_get_user_data(mg_get_context(connection)));
}

int request_handler(mg_connection* connection, void*) { return server_of(connection).on_page_request(connection); }
int begin_request(mg_connection* connection) { return server_of(connection).on_request(connection); }
// Zero lets the handshake go on. Token and origin were already checked in on_request, and the page
// limit waits for on_socket_ready, when a message can be shown to the user.
int accept_socket(const mg_connection*, void*) { return 0; }
void socket_ready(mg_connection* connection, void*) { server_of(connection).on_socket_ready(connection); }
int socket_data(mg_connection* connection, int bits, char* data, std::size_t length, void*) {
    return server_of(connection).on_socket_data(connection, bits, data, length);
}
void socket_closed(const mg_connection* connection, void*) { server_of(connection).on_socket_closed(connection); }
// CivetWeb's own log lines would go to the standard error stream: the operator has the status line.
int quiet(const mg_connection*, const char*) { return 1; }

// Compares in a time that does not depend on where the texts differ.
bool same_secret(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    unsigned char difference = 0;
    for (std::size_t i = 0; i < a.size(); ++i) difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    return difference == 0;
}

// A missing header reads as empty text, so callers need no null check.
std::string_view header(mg_connection* connection, const char* name) {
    const char* value = mg_get_header(connection, name);
    return value ? std::string_view(value) : std::string_view();
}

void close_socket(mg_connection* connection, unsigned code) {
    // The protocol wants the code's high byte first: 1009 is 0x03F1 and is sent as 03 F1.
    const char payload[2] = {static_cast<char>(code >> 8), static_cast<char>(code & 0xff)};
    mg_websocket_write(connection, MG_WEBSOCKET_OPCODE_CONNECTION_CLOSE, payload, sizeof payload);
}

bool write_text(mg_connection* connection, const std::string& text) {
    return mg_websocket_write(connection, MG_WEBSOCKET_OPCODE_TEXT, text.data(), text.size()) > 0;
}

// Belongs to the process, not to one server: the library is set up once however often a server is
// started.
std::once_flag g_library_ready;

}  // namespace

WebServer::WebServer(WebServerSettings settings, Sender<WebMessage> messages, RepaintRequest repaint)
    : settings_(std::move(settings)), messages_(std::move(messages)), repaint_(std::move(repaint)) {}

Result<std::unique_ptr<WebServer>> WebServer::start(WebServerSettings settings, Sender<WebMessage> messages,
                                                    RepaintRequest repaint) {
    std::call_once(g_library_ready, [] { mg_init_library(MG_FEATURES_WEBSOCKET); });
    // Debian builds CivetWeb without IPv6: say so rather than pass on its vaguer complaint.
    if (settings.address.find(':') != std::string::npos && !mg_check_feature(MG_FEATURES_IPV6))
        return Error{"IPv6 n'est pas pris en charge, tapez une adresse IPv4"};
    std::unique_ptr<WebServer> server(new WebServer(std::move(settings), std::move(messages), std::move(repaint)));
    // The options array below points into these strings, so they must stay alive until mg_start2
    // has returned.
    const std::string listening = endpoint_text(server->settings_.address, std::to_string(server->settings_.port));
    const std::string threads = std::to_string(kMaxPages + 4);  // each page holds one; the rest serve files
    const std::string request_bytes = std::to_string(kMaxRequestBytes);
    const char* options[] = {"listening_ports", listening.c_str(),
                             "num_threads", threads.c_str(),
                             "max_request_size", request_bytes.c_str(),
                             "request_timeout_ms", "10000",
                             // A page that stops answering pings is closed: its transmission ends with it.
                             "websocket_timeout_ms", "5000",
                             "enable_websocket_ping_pong", "yes",
                             "enable_keep_alive", "yes",
                             nullptr};
    mg_callbacks callbacks{};
    callbacks.begin_request = begin_request;
    callbacks.log_message = quiet;
    char error_text[256] = "";
    mg_init_data init{};
    init.callbacks = &callbacks;
    init.user_data = server.get();
    init.configuration_options = options;
    mg_error_data error{};
    error.text = error_text;
    error.text_buffer_size = sizeof error_text;
    server->context_ = mg_start2(&init, &error);
    // Returning here destroys the server with a null context_, so its destructor skips the
    // shutdown steps.
    if (!server->context_)
        return Error{error_text[0] ? error_text : "impossible de démarrer le serveur"};
    // Port 0 lets the system choose: the settings then say which it chose.
    mg_server_port bound{};
    // The destructor connects to this port to wake the listener, so it must be the one really
    // bound.
    if (mg_get_server_ports(server->context_, 1, &bound) == 1) server->settings_.port = static_cast<std::uint16_t>(bound.port);
    mg_set_request_handler(server->context_, "/", request_handler, nullptr);
    mg_set_websocket_handler(server->context_, kSocketPath, accept_socket, socket_ready, socket_data, socket_closed,
                             nullptr);
    return server;
}

WebServer::~WebServer() {
    if (context_) {
        // CivetWeb's listening thread looks at its stop flag only between waits of up to two
        // seconds: a connection to the listening socket wakes it at once, so that turning the
        // server off never holds the window for that long.
        std::atomic<bool> stopped{false};
        // mg_stop blocks until CivetWeb's threads have ended, so it runs on a thread of its own
        // while this one makes the waking connections.
        std::thread stopper([this, &stopped] {
            mg_stop(context_);
            stopped = true;
        });
        const std::string& address = settings_.address;
        // The wildcard addresses mean every interface and are no destination to connect to; the
        // loopback address of the same family reaches the listener.
        const std::string reachable = address == "0.0.0.0" ? "127.0.0.1" : address == "::" ? "::1" : address;
        // The pauses add up to about half a second at most (100 times 5 ms); after that the join
        // simply waits for mg_stop.
        for (int attempt = 0; attempt < 100 && !stopped; ++attempt) {
            char error[128];
            if (mg_connection* knock = mg_connect_client(reachable.c_str(), settings_.port, 0, error, sizeof error))
                mg_close_connection(knock);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // Must come before the lock below: close handlers still running during mg_stop take
        // pages_mutex_ themselves, and holding it here would block them for good. The thread also
        // refers to the local `stopped`.
        stopper.join();
    }
    // Pages CivetWeb did not close itself end here, after its threads.
    std::lock_guard lock(pages_mutex_);
    for (auto& [connection, page] : pages_) end_page(page);
    pages_.clear();
    page_count_ = 0;
}

// Looks first for the token in the query parameter "t", then in the cookie that on_page_request
// sets. A value too long for the buffer makes the CivetWeb call return a negative number and
// counts as no token; 127 characters fit.
bool WebServer::has_token(mg_connection* connection) const {
    if (settings_.token.empty()) return true;
    char given[128] = "";
    const mg_request_info* request = mg_get_request_info(connection);
    if (request->query_string &&
        mg_get_var(request->query_string, std::strlen(request->query_string), "t", given, sizeof given) > 0 &&
        same_secret(given, settings_.token))
        return true;
    const char* cookies = mg_get_header(connection, "Cookie");
    return cookies && mg_get_cookie(cookies, kTokenCookie, given, sizeof given) > 0 && same_secret(given, settings_.token);
}

// Runs ahead of the page and socket handlers. Zero passes the request on to them; any other value
// tells CivetWeb that the answer has been sent, and is the status it records.
int WebServer::on_request(mg_connection* connection) {
    if (!has_token(connection)) {
        mg_send_http_error(connection, 403, "%s", "Accès refusé");
        return 403;
    }
    const mg_request_info* request = mg_get_request_info(connection);
    if (std::strcmp(request->request_method, "GET") != 0) {
        mg_send_http_error(connection, 405, "%s", "Méthode refusée");
        return 405;
    }
    // Only the page itself may open its socket: another site's page in the same browser may not.
    if (!header(connection, "Upgrade").empty()) {
        const std::string own_origin = "http://" + std::string(header(connection, "Host"));
        if (header(connection, "Origin") != own_origin) {
            mg_send_http_error(connection, 403, "%s", "Origine refusée");
            return 403;
        }
    }
    return 0;
}

int WebServer::on_page_request(mg_connection* connection) {
    const mg_request_info* request = mg_get_request_info(connection);
    // An absent path becomes empty text, which matches no file and ends in the 404 below.
    const auto file = page_file(request->local_uri ? request->local_uri : "");
    if (!file) {
        mg_send_http_error(connection, 404, "%s", "Introuvable");
        return 404;
    }
    // The token came in the address: a cookie keeps it for the page's own requests, so that the
    // address may then lose it.
    std::string cookie;
    if (!settings_.token.empty())
        cookie = std::string("Set-Cookie: ") + kTokenCookie + "=" + settings_.token + "; Path=/; HttpOnly; SameSite=Strict\r\n";
    // Connections are kept alive, so Content-Length is what tells the browser where the body ends.
    const std::string head = "HTTP/1.1 200 OK\r\nContent-Type: " + std::string(file->content_type) +
                             "\r\nContent-Length: " + std::to_string(file->body.size()) + "\r\n" + kSafetyHeaders +
                             cookie + "\r\n";
    mg_write(connection, head.data(), head.size());
    mg_write(connection, file->body.data(), file->body.size());
    return 200;
}

// Registers the page and starts its sender. A page over the limit gets no entry in pages_, so its
// later messages find nothing and its closing sends no WebPageGone.
void WebServer::on_socket_ready(mg_connection* connection) {
    std::lock_guard lock(pages_mutex_);
    if (pages_.size() >= kMaxPages) {
        write_text(connection, web::encode_refused("Trop de pages ouvertes : " + std::to_string(kMaxPages) +
                                                   " au plus. Fermez-en une, puis rechargez celle-ci."));
        close_socket(connection, kCloseTryLater);
        return;
    }
    Page& page = pages_[connection];
    page.id = ++last_page_id_;
    page.outbox = std::make_shared<PageOutbox>();
    page_count_ = pages_.size();
    // Announced before the sender starts and before this handler returns, so the interface knows
    // the page before its first action arrives.
    deliver(WebPageCame{page.id, page.outbox});
    // The thread shares ownership of the outbox but holds only a plain pointer to the connection,
    // so it must be joined before CivetWeb frees that connection.
    page.sender = std::thread([this, connection, outbox = page.outbox] { send_to_page(connection, outbox); });
}

// Returning 0 makes CivetWeb close the connection and 1 keeps it open. Text that decodes to no
// action is ignored and the page stays connected.
int WebServer::on_socket_data(mg_connection* connection, int bits, const char* data, std::size_t length) {
    // The low four bits hold the frame type and the top bit marks a final fragment: 0x81 gives 1,
    // a text frame.
    const int opcode = bits & 0x0f;
    if (opcode == MG_WEBSOCKET_OPCODE_CONNECTION_CLOSE) return 0;
    if (opcode != MG_WEBSOCKET_OPCODE_TEXT) return 1;  // pings, pongs: CivetWeb's own
    if (length > web::kMaxPageMessage) {
        close_socket(connection, kCloseTooBig);
        return 0;
    }
    WebPageId id = 0;
    {
        std::lock_guard lock(pages_mutex_);
        const auto found = pages_.find(connection);
        if (found == pages_.end()) return 0;  // a page turned away
        // Only the id is copied under the lock, so decoding and delivery do not hold up other
        // pages.
        id = found->second.id;
    }
    if (auto action = web::decode_page_message(std::string_view(data, length))) deliver(WebPageAction{id, *action});
    return 1;
}

void WebServer::on_socket_closed(const mg_connection* connection) {
    std::lock_guard lock(pages_mutex_);
    const auto found = pages_.find(connection);
    if (found == pages_.end()) return;
    // Joins the sender while pages_mutex_ is held, so send_to_page must never take that mutex.
    // Once this returns, nothing writes to the connection any more and CivetWeb may free it.
    end_page(found->second);
    pages_.erase(found);
    page_count_ = pages_.size();
}

// The order matters: closing the outbox wakes the sender, the join waits out its last write, and
// only then is the interface told that the page has gone. The caller holds pages_mutex_ and
// removes the entry itself.
void WebServer::end_page(Page& page) {
    page.outbox->close();
    if (page.sender.joinable()) page.sender.join();
    deliver(WebPageGone{page.id});
}

void WebServer::deliver(WebMessage message) {
    // The interface is woken only after the message is queued, so it finds it when it looks; a
    // failed send wakes nobody.
    if (messages_.send(std::move(message)) && repaint_) repaint_();
}

// The body of a page's sender thread. The hello goes out before anything from the outbox. A failed
// write ends the thread, but the page's entry stays until end_page joins it.
void WebServer::send_to_page(mg_connection* connection, std::shared_ptr<PageOutbox> outbox) const {
    if (!write_text(connection, web::encode_hello(settings_.version))) return;
    for (;;) {
        // A wait that runs out returns an empty batch, for which nothing is written before the
        // next turn.
        PageOutbox::Batch batch = outbox->take(std::chrono::seconds(1));
        // Whatever else the closing batch holds is dropped, as the page is already leaving.
        if (batch.closed) return;
        for (const std::string& notice : batch.notices)
            if (!write_text(connection, web::encode_notice(notice))) return;
        if (!batch.values.empty() && !write_text(connection, web::encode_state(batch.values))) return;
        if (batch.sweep && mg_websocket_write(connection, MG_WEBSOCKET_OPCODE_BINARY,
                                              reinterpret_cast<const char*>(batch.sweep->data()), batch.sweep->size()) <= 0)
            return;
    }
}
