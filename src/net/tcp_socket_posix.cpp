// Sockets on POSIX systems: non-blocking descriptors and poll(), with a pipe to cut a wait short.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "net/tcp_socket.hpp"

// Sole owner of a descriptor. Copying is deleted because two owners would close the same number
// twice, the second time perhaps hitting a descriptor opened since.
struct Socket::Handle {
    int fd;
    explicit Handle(int descriptor) : fd(descriptor) {}
    ~Handle() { ::close(fd); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
};

// These members are defined here because destroying the `unique_ptr` needs the complete `Handle`.
// A moved-from `Socket` holds none, so its `handle()` must not be called.
Socket::Socket(std::unique_ptr<Handle> handle) : handle_(std::move(handle)) {}
Socket::~Socket() = default;
Socket::Socket(Socket&&) noexcept = default;
Socket& Socket::operator=(Socket&&) noexcept = default;

namespace {

// An interrupted call counts as "not now" too: the connection is intact and the caller can try
// again later.
bool would_block(int error) { return error == EAGAIN || error == EWOULDBLOCK || error == EINTR; }

// What the operator reads when the server cannot listen.
std::string listen_error_text(int error) {
    switch (error) {
        case EADDRINUSE: return "port déjà utilisé par un autre programme";
        case EACCES: return "port réservé (accès refusé)";
        case EADDRNOTAVAIL: return "adresse absente de cette machine";
        default: return std::string("erreur système : ") + std::strerror(error);
    }
}

}  // namespace

// `into` must not be empty: a zero-length read returns 0, the same value by which recv announces
// that the peer has finished sending, and would be reported as closed.
Transfer TcpConnection::read_some(std::span<std::uint8_t> into) {
    const ssize_t got = ::recv(socket_.handle().fd, into.data(), into.size(), 0);
    if (got > 0) return {static_cast<std::size_t>(got), false};
    if (got < 0 && would_block(errno)) return {};
    return {0, true};
}

Transfer TcpConnection::write_some(std::span<const std::uint8_t> bytes) {
    // MSG_NOSIGNAL: a peer that has gone is an error here, never a signal to the whole program.
    const ssize_t sent = ::send(socket_.handle().fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    // A send may take only part of the data, for instance 300 bytes of 1000; the caller must keep
    // the rest and offer it again.
    if (sent >= 0) return {static_cast<std::size_t>(sent), false};
    if (would_block(errno)) return {};
    return {0, true};
}

Result<TcpListener> TcpListener::open(const std::string& address, std::uint16_t port) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    // Numeric only, so getaddrinfo never goes out to look up a name, which could block.
    hints.ai_flags = AI_NUMERICHOST | AI_NUMERICSERV | AI_PASSIVE;
    addrinfo* found = nullptr;
    const std::string service = std::to_string(port);
    if (::getaddrinfo(address.c_str(), service.c_str(), &hints, &found) != 0 || found == nullptr)
        return Error{"adresse invalide"};
    const int fd = ::socket(found->ai_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        // Kept before freeaddrinfo, which may overwrite errno.
        const int error = errno;
        ::freeaddrinfo(found);
        return Error{listen_error_text(error)};
    }
    // From here on the descriptor has an owner, so each return below closes it unless the socket
    // is moved into the listener.
    Socket socket(std::make_unique<Socket::Handle>(fd));
    // Lets the program listen again at once after a restart; two listeners on one port still fail.
    const int yes = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    const bool bound = ::bind(fd, found->ai_addr, found->ai_addrlen) == 0 && ::listen(fd, 16) == 0;
    // Meaningful only if `bound` is false; the && stops at the first failure, so this is the error
    // of the call that failed.
    const int error = errno;
    ::freeaddrinfo(found);
    if (!bound) return Error{listen_error_text(error)};

    // Asks the system for the port, since a request for port 0 gets a number chosen by bind. The
    // family decides which structure to read, and ntohs restores the byte order: 4532 travels as
    // 0x11 0xB4, which a little-endian machine would otherwise read as 46097.
    sockaddr_storage local{};
    socklen_t length = sizeof local;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &length);
    const std::uint16_t bound_port = local.ss_family == AF_INET6
                                         ? ntohs(reinterpret_cast<sockaddr_in6*>(&local)->sin6_port)
                                         : ntohs(reinterpret_cast<sockaddr_in*>(&local)->sin_port);
    return TcpListener(std::move(socket), bound_port);
}

std::optional<TcpConnection> TcpListener::accept() {
    // On Linux an accepted socket does not inherit the listener's non-blocking mode, so it is
    // asked for here. No caller waiting and a failed accept both come back as nothing.
    const int fd = ::accept4(socket_.handle().fd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) return std::nullopt;
    return TcpConnection(Socket(std::make_unique<Socket::Handle>(fd)));
}

// The two ends of the pipe behind wake(), owned together and closed together.
struct SocketWaiter::Wakeup {
    int read_end;
    int write_end;
    Wakeup(int reading, int writing) : read_end(reading), write_end(writing) {}
    ~Wakeup() {
        ::close(read_end);
        ::close(write_end);
    }
    Wakeup(const Wakeup&) = delete;
    Wakeup& operator=(const Wakeup&) = delete;
};

Result<std::shared_ptr<SocketWaiter>> SocketWaiter::create() {
    int ends[2];
    // Non-blocking at both ends: the drain loop in wait() stops when the pipe is empty, and wake()
    // does not hang when it is full.
    if (::pipe2(ends, O_NONBLOCK | O_CLOEXEC) != 0) return Error{listen_error_text(errno)};
    return std::make_shared<SocketWaiter>(std::make_unique<Wakeup>(ends[0], ends[1]));
}

SocketWaiter::SocketWaiter(std::unique_ptr<Wakeup> wakeup) : wakeup_(std::move(wakeup)) {}
SocketWaiter::~SocketWaiter() = default;

void SocketWaiter::wait(std::span<SocketWatch> watches, std::chrono::milliseconds limit) {
    // Cleared first, so a wait that times out or fails leaves no readiness from an earlier round.
    for (SocketWatch& watch : watches) watch.readable = watch.writable = false;
    std::vector<pollfd> fds;
    fds.reserve(watches.size() + 1);
    // The pipe takes slot 0, which is why watch i is found at `fds[i + 1]` below.
    fds.push_back({wakeup_->read_end, POLLIN, 0});
    for (const SocketWatch& watch : watches) {
        const short events = static_cast<short>((watch.want_read ? POLLIN : 0) | (watch.want_write ? POLLOUT : 0));
        // poll reports a hang-up even to a socket asked about nothing; such a socket sits out.
        fds.push_back({events != 0 ? watch.socket->handle().fd : -1, events, 0});
    }
    // Zero means the limit passed, a negative result an error or a signal; both return with every
    // watch unready.
    if (::poll(fds.data(), fds.size(), static_cast<int>(limit.count())) <= 0) return;
    if (fds[0].revents != 0) {
        char drained[64];
        // Empties the pipe, otherwise the next poll would return at once. Three wake() calls
        // before a wait leave three bytes, which one read takes, so they end a single wait.
        while (::read(wakeup_->read_end, drained, sizeof drained) > 0) {
        }
    }
    for (std::size_t i = 0; i < watches.size(); ++i) {
        const short seen = fds[i + 1].revents;
        // A hang-up counts as readable so that the next read finds the connection closed. An error
        // sets both flags, so a watch that only wanted to write learns of it too.
        watches[i].readable = (seen & (POLLIN | POLLHUP | POLLERR)) != 0;
        watches[i].writable = (seen & (POLLOUT | POLLERR)) != 0;
    }
}

// The byte stays in the pipe if nobody is waiting, so the next wait ends at once and a wake-up
// sent just before it is not missed.
void SocketWaiter::wake() {
    const char signal = 1;
    // A full pipe already holds a wake-up; nothing is lost when this write fails.
    (void)!::write(wakeup_->write_end, &signal, 1);
}

std::optional<std::string> local_network_address() {
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return std::nullopt;
    // Connecting a datagram socket only chooses the route; a documentation address is never reached.
    sockaddr_in out{};
    out.sin_family = AF_INET;
    out.sin_port = htons(9);
    ::inet_pton(AF_INET, "192.0.2.1", &out.sin_addr);
    sockaddr_in local{};
    socklen_t length = sizeof local;
    std::optional<std::string> address;
    char text[INET_ADDRSTRLEN];
    // After connect, the socket's own address is the one the chosen route would send from.
    // `address` stays empty unless all three calls succeed, for example when there is no route.
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&out), sizeof out) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &length) == 0 &&
        ::inet_ntop(AF_INET, &local.sin_addr, text, sizeof text))
        address = text;
    ::close(fd);
    return address;
}
