/*
 * Talks to a web server as a page would: HTTP requests over plain sockets, and a WebSocket through
 * CivetWeb. get() builds a request for exchange(), whose raw reply status_line() and body_of()
 * take apart. PageSocket receives through callbacks that fill texts_ and set closed_ under mutex_,
 * while the test polls with texts(), closed() and first().
 */
#include "page_client.hpp"

#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>

#include "net/endpoint_text.hpp"

namespace {

// Connected to the first of the address's resolutions that answers, as a browser tries them: a
// name may resolve to ::1 before 127.0.0.1.
int connected_socket(const std::string& address, std::uint16_t port) {
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(address.c_str(), std::to_string(port).c_str(), &hints, &found) != 0) return -1;
    int fd = -1;
    for (const addrinfo* at = found; at && fd < 0; at = at->ai_next) {
        fd = ::socket(at->ai_family, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd >= 0 && ::connect(fd, at->ai_addr, at->ai_addrlen) != 0) {
            ::close(fd);
            // Back to -1 so that the loop goes on to the next address, and so that the caller sees
            // a failure if none is left.
            fd = -1;
        }
    }
    ::freeaddrinfo(found);
    return fd;
}

}  // namespace

std::string exchange(const std::string& address, std::uint16_t port, const std::string& request) {
    const int fd = connected_socket(address, port);
    if (fd < 0) return {};
    // The limit holds for each recv, not for the whole exchange: 3 seconds of silence end the
    // loop, and what arrived until then is returned.
    const timeval limit{3, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    (void)!::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
    std::string reply;
    char chunk[4096];
    for (ssize_t got; (got = ::recv(fd, chunk, sizeof chunk, 0)) > 0;) reply.append(chunk, static_cast<std::size_t>(got));
    ::close(fd);
    return reply;
}

std::string get(const std::string& address, std::uint16_t port, const std::string& path, const std::string& extra) {
    // `extra` must be empty or whole header lines, each with its own line end, because the blank
    // line that closes the headers follows it. "Connection: close" lets exchange() finish when the
    // server hangs up instead of at the time limit.
    return exchange(address, port, "GET " + path + " HTTP/1.1\r\nHost: " + endpoint_text(address, std::to_string(port)) +
                                       "\r\nConnection: close\r\n" + extra + "\r\n");
}

std::string status_line(const std::string& reply) { return reply.substr(0, reply.find("\r\n")); }

std::string body_of(const std::string& reply) {
    const auto end = reply.find("\r\n\r\n");
    return end == std::string::npos ? "" : reply.substr(end + 4);
}

PageSocket::PageSocket(const std::string& address, std::uint16_t port, const std::string& origin, const std::string& path) {
    mg_init_library(0);
    char error[256] = "";
    connection_ = mg_connect_websocket_client(address.c_str(), port, 0, error, sizeof error, path.c_str(), origin.c_str(),
                                              on_data, on_close, this);
}

PageSocket::~PageSocket() {
    // Closed in the destructor's body, while mutex_ and texts_ still exist, because the callbacks
    // hold a pointer to this object.
    if (connection_) mg_close_connection(connection_);
}

void PageSocket::send(const std::string& text) {
    mg_websocket_client_write(connection_, MG_WEBSOCKET_OPCODE_TEXT, text.data(), text.size());
}

std::vector<std::string> PageSocket::texts() {
    std::lock_guard lock(mutex_);
    return texts_;
}

bool PageSocket::closed() {
    std::lock_guard lock(mutex_);
    return closed_;
}

std::optional<nlohmann::json> PageSocket::first(const std::string& type) {
    for (const std::string& text : texts()) {
        // With exceptions turned off, text that is not JSON gives a discarded value, which
        // is_object() rejects, so it is passed over.
        nlohmann::json message = nlohmann::json::parse(text, nullptr, false);
        if (message.is_object() && message.value("type", "") == type) return message;
    }
    return std::nullopt;
}

int PageSocket::on_data(mg_connection*, int bits, char* data, std::size_t length, void* user) {
    auto* self = static_cast<PageSocket*>(user);
    // The low four bits hold the opcode: a final text frame, 0x81, gives 1. Frames with other
    // opcodes are not kept.
    if ((bits & 0x0f) == MG_WEBSOCKET_OPCODE_TEXT) {
        std::lock_guard lock(self->mutex_);
        self->texts_.emplace_back(data, length);
    }
    // A nonzero result keeps the connection open.
    return 1;
}

void PageSocket::on_close(const mg_connection*, void* user) {
    auto* self = static_cast<PageSocket*>(user);
    std::lock_guard lock(self->mutex_);
    self->closed_ = true;
}
