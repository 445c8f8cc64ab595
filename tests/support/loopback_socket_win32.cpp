/*
 * Runs blocking loopback TCP sockets over Winsock, which must be started before the first socket
 * is made. new_socket() sees to that for bound() and knock(); the other methods work on a handle
 * that came from bound() or accept(). handle_ keeps the SOCKET as a signed integer, which
 * socket_of() casts back for the system calls.
 */
#include "loopback_socket.hpp"

#include <winsock2.h>

#include <stdexcept>

namespace {

sockaddr_in loopback(std::uint16_t port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    return address;
}

SOCKET socket_of(std::intptr_t handle) { return static_cast<SOCKET>(handle); }

SOCKET new_socket() {
    // The static initialiser runs once per process, on the first socket, even with several
    // threads. A failed start is remembered too, so later calls return INVALID_SOCKET without
    // trying again.
    static const bool started = [] {
        WSADATA data;
        return ::WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }();
    return started ? ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP) : INVALID_SOCKET;
}

// INVALID_SOCKET has all bits set, so it becomes -1 here. A moved-from object holds this value and
// its destructor closes nothing.
constexpr std::intptr_t kClosed = static_cast<std::intptr_t>(INVALID_SOCKET);

}  // namespace

LoopbackSocket LoopbackSocket::bound() {
    const SOCKET s = new_socket();
    const sockaddr_in address = loopback(0);
    if (s == INVALID_SOCKET || ::bind(s, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        throw std::runtime_error("cannot bind a loopback socket");
    return LoopbackSocket(static_cast<std::intptr_t>(s));
}

void LoopbackSocket::knock(std::uint16_t port) {
    const SOCKET s = new_socket();
    const sockaddr_in address = loopback(port);
    (void)::connect(s, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    ::closesocket(s);
}

LoopbackSocket::LoopbackSocket(LoopbackSocket&& other) noexcept : handle_(other.handle_) { other.handle_ = kClosed; }

LoopbackSocket::~LoopbackSocket() {
    if (handle_ != kClosed) ::closesocket(socket_of(handle_));
}

std::uint16_t LoopbackSocket::port() const {
    sockaddr_in address{};
    int size = sizeof address;
    ::getsockname(socket_of(handle_), reinterpret_cast<sockaddr*>(&address), &size);
    return ntohs(address.sin_port);
}

void LoopbackSocket::listen() {
    if (::listen(socket_of(handle_), 16) != 0) throw std::runtime_error("cannot listen on a loopback socket");
}

std::optional<LoopbackSocket> LoopbackSocket::accept() {
    const SOCKET client = ::accept(socket_of(handle_), nullptr, nullptr);
    if (client == INVALID_SOCKET) return std::nullopt;
    return LoopbackSocket(static_cast<std::intptr_t>(client));
}

std::size_t LoopbackSocket::receive(char* into, std::size_t size) {
    // Winsock takes the length as an int, so size must not exceed INT_MAX.
    const int got = ::recv(socket_of(handle_), into, static_cast<int>(size), 0);
    return got > 0 ? static_cast<std::size_t>(got) : 0;
}

void LoopbackSocket::send_all(std::string_view bytes) {
    while (!bytes.empty()) {
        // Needs no signal flag: Winsock reports a vanished peer through the return value, which
        // ends the loop.
        const int sent = ::send(socket_of(handle_), bytes.data(), static_cast<int>(bytes.size()), 0);
        if (sent <= 0) return;
        bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
}

void LoopbackSocket::finish_sending() { ::shutdown(socket_of(handle_), SD_SEND); }
