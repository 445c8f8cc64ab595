#pragma once
// The little the rig-control server needs from the system's sockets: a listening TCP socket, the
// connections it accepts, and a wait over several of them that another thread can cut short.
// One implementation per platform; apart from SocketWaiter::wait nothing here ever blocks.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "common/result.hpp"

// An open socket of the system, closed when dropped.
class Socket {
public:
    struct Handle;  // the platform's own
    explicit Socket(std::unique_ptr<Handle> handle);
    ~Socket();
    Socket(Socket&&) noexcept;
    Socket& operator=(Socket&&) noexcept;

    const Handle& handle() const { return *handle_; }

private:
    std::unique_ptr<Handle> handle_;
};

// What one transfer that never waits did.
struct Transfer {
    std::size_t bytes = 0;  // moved; 0 with `closed` false means nothing could move now
    bool closed = false;    // the peer has gone or the connection failed: nothing more will move
};

class TcpConnection {
public:
    explicit TcpConnection(Socket socket) : socket_(std::move(socket)) {}

    Transfer read_some(std::span<std::uint8_t> into);
    Transfer write_some(std::span<const std::uint8_t> bytes);
    const Socket& socket() const { return socket_; }

private:
    Socket socket_;
};

class TcpListener {
public:
    // Listens on a numeric address (IPv4 or IPv6, never a name to look up) and a port, 0 meaning
    // any free port. The error is a short French text for the operator ("port déjà utilisé").
    static Result<TcpListener> open(const std::string& address, std::uint16_t port);

    // The port actually listened on.
    std::uint16_t port() const { return port_; }
    // A connection waiting to be taken, if any.
    std::optional<TcpConnection> accept();
    const Socket& socket() const { return socket_; }

private:
    TcpListener(Socket socket, std::uint16_t port) : socket_(std::move(socket)), port_(port) {}
    Socket socket_;
    std::uint16_t port_;
};

// One socket to wait on, and what the wait found.
struct SocketWatch {
    const Socket* socket = nullptr;
    bool want_read = false;
    bool want_write = false;
    bool readable = false;  // or closed: a read will tell
    bool writable = false;
};

// Waits over several sockets; wake() may be called from any thread and ends the current or the
// next wait at once.
class SocketWaiter {
public:
    struct Wakeup;  // the platform's own
    static Result<std::shared_ptr<SocketWaiter>> create();
    explicit SocketWaiter(std::unique_ptr<Wakeup> wakeup);
    ~SocketWaiter();

    // Fills in the readiness of each watch; returns when one is ready, on wake() or after `limit`.
    void wait(std::span<SocketWatch> watches, std::chrono::milliseconds limit);
    void wake();

private:
    std::unique_ptr<Wakeup> wakeup_;
};

// The IPv4 address this machine has on its network, as a route out of it would use (found without
// sending anything): what a phone on the same network reaches it at. Nothing without a network.
std::optional<std::string> local_network_address();
