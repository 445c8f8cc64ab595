/*
 * Opens blocking TCP endpoints on the loopback interface with POSIX descriptors. A server goes
 * through bound(), then listen(), then accept(), which returns a separate LoopbackSocket for the
 * connection it took, to receive and send on. An object owns the descriptor in handle_ and closes
 * it when destroyed.
 */
#include "loopback_socket.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace {

sockaddr_in loopback(std::uint16_t port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    return address;
}

int fd_of(std::intptr_t handle) { return static_cast<int>(handle); }

}  // namespace

LoopbackSocket LoopbackSocket::bound() {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // Port 0 lets the system pick a free port, which port() reads back, so tests running side by
    // side do not collide.
    const sockaddr_in address = loopback(0);
    if (fd < 0 || ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        throw std::runtime_error("cannot bind a loopback socket");
    return LoopbackSocket(fd);
}

void LoopbackSocket::knock(std::uint16_t port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_in address = loopback(port);
    (void)::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    ::close(fd);
}

// The source is left with -1, which the destructor skips, so the descriptor is closed only once.
LoopbackSocket::LoopbackSocket(LoopbackSocket&& other) noexcept : handle_(other.handle_) { other.handle_ = -1; }

LoopbackSocket::~LoopbackSocket() {
    if (handle_ >= 0) ::close(fd_of(handle_));
}

std::uint16_t LoopbackSocket::port() const {
    sockaddr_in address{};
    socklen_t size = sizeof address;
    ::getsockname(fd_of(handle_), reinterpret_cast<sockaddr*>(&address), &size);
    return ntohs(address.sin_port);
}

void LoopbackSocket::listen() {
    if (::listen(fd_of(handle_), 16) != 0) throw std::runtime_error("cannot listen on a loopback socket");
}

std::optional<LoopbackSocket> LoopbackSocket::accept() {
    const int client = ::accept4(fd_of(handle_), nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) return std::nullopt;
    return LoopbackSocket(client);
}

std::size_t LoopbackSocket::receive(char* into, std::size_t size) {
    const ssize_t got = ::recv(fd_of(handle_), into, size, 0);
    return got > 0 ? static_cast<std::size_t>(got) : 0;
}

void LoopbackSocket::send_all(std::string_view bytes) {
    while (!bytes.empty()) {
        // One send may take only part: if 4 of 10 bytes go, the loop continues with the other 6.
        // MSG_NOSIGNAL turns a vanished peer into an error return instead of a SIGPIPE that would
        // end the test process.
        const ssize_t sent = ::send(fd_of(handle_), bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent <= 0) return;
        bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
}

// Closes only the sending half: the peer reads end of stream, while receive() can still collect
// its answer.
void LoopbackSocket::finish_sending() { ::shutdown(fd_of(handle_), SHUT_WR); }
