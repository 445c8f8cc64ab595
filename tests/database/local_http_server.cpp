#include "local_http_server.hpp"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace {

int bound_loopback_socket(unsigned short& port) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0)
        throw std::runtime_error("cannot bind a loopback socket");
    port = ntohs(address.sin_port);
    return fd;
}

void send_all(int fd, const std::string& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return;  // the client went away (time-out or size limit): nothing to do
        sent += static_cast<std::size_t>(n);
    }
}

std::string head_of(const CannedReply& reply) {
    std::string head = "HTTP/1.1 " + std::to_string(reply.status) + " Canned\r\nConnection: close\r\n";
    if (!reply.location.empty()) head += "Location: " + reply.location + "\r\n";
    if (reply.length == CannedReply::Length::Exact)
        head += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
    if (reply.length == CannedReply::Length::Overstated)
        head += "Content-Length: " + std::to_string(reply.body.size() + 100) + "\r\n";
    return head + "\r\n";
}

}  // namespace

LocalHttpServer::LocalHttpServer(CannedReply reply) : reply_(std::move(reply)) {
    listener_ = bound_loopback_socket(port_);
    if (listen(listener_, 16) != 0 || pipe2(wake_pipe_, O_CLOEXEC) != 0)
        throw std::runtime_error("cannot start the test server");
    thread_ = std::thread([this] { serve(); });
}

LocalHttpServer::~LocalHttpServer() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    (void)!write(wake_pipe_[1], "x", 1);
    thread_.join();
    close(listener_);
    close(wake_pipe_[0]);
    close(wake_pipe_[1]);
}

std::string LocalHttpServer::host() const {
    return "127.0.0.1:" + std::to_string(port_);
}

void LocalHttpServer::hold() {
    std::lock_guard lock(mutex_);
    held_ = true;
}

void LocalHttpServer::release() {
    {
        std::lock_guard lock(mutex_);
        held_ = false;
    }
    changed_.notify_all();
}

std::string LocalHttpServer::last_request() const {
    std::lock_guard lock(mutex_);
    return last_request_;
}

// Waits for data on fd or for the server's end; true when fd is readable.
bool LocalHttpServer::wait_readable(int fd) const {
    pollfd fds[2] = {{fd, POLLIN, 0}, {wake_pipe_[0], POLLIN, 0}};
    if (poll(fds, 2, -1) <= 0) return false;
    return (fds[1].revents & POLLIN) == 0 && (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0;
}

void LocalHttpServer::serve() {
    while (wait_readable(listener_)) {
        const int client = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) continue;
        answer(client);
        close(client);
    }
}

void LocalHttpServer::answer(int client) {
    std::string request;
    char buffer[4096];
    while (request.find("\r\n\r\n") == std::string::npos) {
        if (!wait_readable(client)) return;
        const ssize_t n = recv(client, buffer, sizeof buffer, 0);
        if (n <= 0) return;
        request.append(buffer, static_cast<std::size_t>(n));
    }
    {
        std::unique_lock lock(mutex_);
        last_request_ = request.substr(0, request.find("\r\n\r\n"));
        changed_.wait(lock, [this] { return !held_ || stopping_; });
        if (stopping_) return;
    }
    send_all(client, head_of(reply_) + reply_.body);
    shutdown(client, SHUT_WR);
}

RefusingPort::RefusingPort() {
    socket_ = bound_loopback_socket(port_);
}

RefusingPort::~RefusingPort() {
    close(socket_);
}

std::string RefusingPort::host() const {
    return "127.0.0.1:" + std::to_string(port_);
}
