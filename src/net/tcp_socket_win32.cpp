// Sockets on Windows through Winsock: non-blocking sockets and WSAPoll, with a loopback datagram
// socket that another thread writes to when it must cut a wait short.
#include <winsock2.h>
#include <ws2tcpip.h>

#include "net/tcp_socket.hpp"

// Sole owner of a system socket; copying is deleted so that it is closed exactly once.
struct Socket::Handle {
    SOCKET socket;
    explicit Handle(SOCKET s) : socket(s) {}
    ~Handle() { ::closesocket(socket); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
};

// Defined where `Handle` is complete, as destroying the `unique_ptr` requires. After a move the
// source has no handle left to ask for.
Socket::Socket(std::unique_ptr<Handle> handle) : handle_(std::move(handle)) {}
Socket::~Socket() = default;
Socket::Socket(Socket&&) noexcept = default;
Socket& Socket::operator=(Socket&&) noexcept = default;

namespace {

// Winsock is started once for the whole program, the first time a socket is needed.
bool winsock_ready() {
    // The language runs a static local's initialiser once, even if several threads arrive
    // together. The outcome is kept, so a failed start is not tried again.
    static const bool ready = [] {
        WSADATA data;
        return ::WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }();
    return ready;
}

// Winsock reports through WSAGetLastError, not errno, so callers must pass that value, read right
// after the failed call.
bool would_block(int error) { return error == WSAEWOULDBLOCK || error == WSAEINTR; }

bool make_non_blocking(SOCKET s) {
    u_long on = 1;
    return ::ioctlsocket(s, FIONBIO, &on) == 0;
}

// What the operator reads when the server cannot listen.
std::string listen_error_text(int error) {
    switch (error) {
        case WSAEADDRINUSE: return "port déjà utilisé par un autre programme";
        case WSAEACCES: return "port réservé (accès refusé)";
        case WSAEADDRNOTAVAIL: return "adresse absente de cette machine";
        default: return "erreur système " + std::to_string(error);
    }
}

// Needs a bound socket. It reads the port back from the system, so a request for port 0 yields the
// number really assigned, in host byte order.
std::uint16_t local_port(SOCKET s) {
    sockaddr_storage local{};
    int length = sizeof local;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&local), &length);
    return local.ss_family == AF_INET6 ? ntohs(reinterpret_cast<sockaddr_in6*>(&local)->sin6_port)
                                       : ntohs(reinterpret_cast<sockaddr_in*>(&local)->sin_port);
}

}  // namespace

// `into` needs room for at least one byte: a result of 0 is taken to mean that the peer has
// finished sending. Only "would block" and an interruption leave the connection open with nothing
// moved.
Transfer TcpConnection::read_some(std::span<std::uint8_t> into) {
    const int got = ::recv(socket_.handle().socket, reinterpret_cast<char*>(into.data()), static_cast<int>(into.size()), 0);
    if (got > 0) return {static_cast<std::size_t>(got), false};
    if (got < 0 && would_block(::WSAGetLastError())) return {};
    return {0, true};
}

Transfer TcpConnection::write_some(std::span<const std::uint8_t> bytes) {
    const int sent = ::send(socket_.handle().socket, reinterpret_cast<const char*>(bytes.data()),
                            static_cast<int>(bytes.size()), 0);
    // The count may be smaller than what was offered; the remainder stays with the caller.
    if (sent >= 0) return {static_cast<std::size_t>(sent), false};
    if (would_block(::WSAGetLastError())) return {};
    return {0, true};
}

Result<TcpListener> TcpListener::open(const std::string& address, std::uint16_t port) {
    // Comes first because getaddrinfo and socket fail until Winsock has been started.
    if (!winsock_ready()) return Error{"réseau indisponible"};
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    // The address must already be numeric, so no name lookup can hold up the caller.
    hints.ai_flags = AI_NUMERICHOST | AI_NUMERICSERV | AI_PASSIVE;
    addrinfo* found = nullptr;
    const std::string service = std::to_string(port);
    if (::getaddrinfo(address.c_str(), service.c_str(), &hints, &found) != 0 || found == nullptr)
        return Error{"adresse invalide"};
    const SOCKET s = ::socket(found->ai_family, SOCK_STREAM, IPPROTO_TCP);
    if (s == INVALID_SOCKET) {
        // Read before freeaddrinfo, which could replace the last error.
        const int error = ::WSAGetLastError();
        ::freeaddrinfo(found);
        return Error{listen_error_text(error)};
    }
    // Owns the socket from here on, so the error return below closes it.
    Socket socket(std::make_unique<Socket::Handle>(s));
    // Two listeners on one port must fail here, as they do elsewhere.
    const BOOL exclusive = TRUE;
    ::setsockopt(s, SOL_SOCKET, SO_EXCLUSIVEADDRUSE, reinterpret_cast<const char*>(&exclusive), sizeof exclusive);
    // The options set above must precede bind to take effect. The && stops at the first failure,
    // which keeps that call's error for the message, and non-blocking mode makes accept() return
    // at once when nobody is waiting.
    const bool bound = ::bind(s, found->ai_addr, static_cast<int>(found->ai_addrlen)) == 0 && ::listen(s, 16) == 0 &&
                       make_non_blocking(s);
    const int error = ::WSAGetLastError();
    ::freeaddrinfo(found);
    if (!bound) return Error{listen_error_text(error)};
    return TcpListener(std::move(socket), local_port(s));
}

std::optional<TcpConnection> TcpListener::accept() {
    const SOCKET s = ::accept(socket_.handle().socket, nullptr, nullptr);
    if (s == INVALID_SOCKET) return std::nullopt;
    // Wrapped before the mode is changed, so a connection that cannot be made non-blocking is
    // closed on return and never handed out to stall a later read.
    Socket accepted(std::make_unique<Socket::Handle>(s));
    if (!make_non_blocking(s)) return std::nullopt;
    return TcpConnection(std::move(accepted));
}

// A datagram socket bound to the loopback address: wake() sends it one byte, which ends a wait.
struct SocketWaiter::Wakeup {
    Socket socket;
    // The socket's own address, to which wake() sends; the socket is thus both sender and
    // receiver.
    sockaddr_in address{};
};

Result<std::shared_ptr<SocketWaiter>> SocketWaiter::create() {
    if (!winsock_ready()) return Error{"réseau indisponible"};
    const SOCKET s = ::socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
    if (s == INVALID_SOCKET) return Error{listen_error_text(::WSAGetLastError())};
    Socket socket(std::make_unique<Socket::Handle>(s));
    // The port stays 0, so bind picks a free one. getsockname then overwrites `address` with the
    // real port, without which wake() would have no destination. Loopback keeps the socket
    // unreachable from other machines.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int length = sizeof address;
    if (::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &length) != 0 || !make_non_blocking(s))
        return Error{listen_error_text(::WSAGetLastError())};
    return std::make_shared<SocketWaiter>(std::make_unique<Wakeup>(Wakeup{std::move(socket), address}));
}

SocketWaiter::SocketWaiter(std::unique_ptr<Wakeup> wakeup) : wakeup_(std::move(wakeup)) {}
SocketWaiter::~SocketWaiter() = default;

void SocketWaiter::wait(std::span<SocketWatch> watches, std::chrono::milliseconds limit) {
    // Cleared up front, because the early return below leaves the watches untouched.
    for (SocketWatch& watch : watches) watch.readable = watch.writable = false;
    std::vector<WSAPOLLFD> fds;
    fds.reserve(watches.size() + 1);
    // The wake-up socket comes first, so results for watch i sit at `fds[i + 1]`.
    fds.push_back({wakeup_->socket.handle().socket, POLLRDNORM, 0});
    for (const SocketWatch& watch : watches) {
        const SHORT events = static_cast<SHORT>((watch.want_read ? POLLRDNORM : 0) | (watch.want_write ? POLLWRNORM : 0));
        // A socket asked about nothing sits out, as a hang-up is reported to it regardless.
        fds.push_back({events != 0 ? watch.socket->handle().socket : INVALID_SOCKET, events, 0});
    }
    // A timeout gives 0 and a failure a negative value; in both cases no watch is marked ready.
    if (::WSAPoll(fds.data(), static_cast<ULONG>(fds.size()), static_cast<INT>(limit.count())) <= 0) return;
    if (fds[0].revents != 0) {
        char drained[64];
        // Each recv takes one datagram, so three pending wake-ups need three passes; the next call
        // finds nothing and, being non-blocking, ends the loop. Datagrams left behind would end
        // the following wait at once.
        while (::recv(wakeup_->socket.handle().socket, drained, sizeof drained, 0) > 0) {
        }
    }
    for (std::size_t i = 0; i < watches.size(); ++i) {
        const SHORT seen = fds[i + 1].revents;
        // A closed peer is shown as readable, so the caller's next read reports it; an error
        // raises both flags, whichever of the two was asked for.
        watches[i].readable = (seen & (POLLRDNORM | POLLHUP | POLLERR)) != 0;
        watches[i].writable = (seen & (POLLWRNORM | POLLERR)) != 0;
    }
}

// The datagram waits in the socket's buffer if no wait is running, and then ends the next one
// immediately.
void SocketWaiter::wake() {
    const char signal = 1;
    // A lost datagram only delays the server until its next wait ends by itself.
    ::sendto(wakeup_->socket.handle().socket, &signal, 1, 0, reinterpret_cast<const sockaddr*>(&wakeup_->address),
             sizeof wakeup_->address);
}

std::optional<std::string> local_network_address() {
    // This function may be the first to use the network, so it starts Winsock itself.
    if (!winsock_ready()) return std::nullopt;
    const SOCKET handle = ::socket(AF_INET, SOCK_DGRAM, 0);
    if (handle == INVALID_SOCKET) return std::nullopt;
    // Connecting a datagram socket only chooses the route; a documentation address is never reached.
    sockaddr_in out{};
    out.sin_family = AF_INET;
    out.sin_port = htons(9);
    ::inet_pton(AF_INET, "192.0.2.1", &out.sin_addr);
    sockaddr_in local{};
    int length = sizeof local;
    std::optional<std::string> address;
    char text[INET_ADDRSTRLEN];
    // connect fixes the route, getsockname gives the local address chosen for it, and inet_ntop
    // writes it as text. If one of them fails, the rest are skipped and the result stays empty.
    if (::connect(handle, reinterpret_cast<const sockaddr*>(&out), sizeof out) == 0 &&
        ::getsockname(handle, reinterpret_cast<sockaddr*>(&local), &length) == 0 &&
        ::inet_ntop(AF_INET, &local.sin_addr, text, sizeof text))
        address = text;
    ::closesocket(handle);
    return address;
}
