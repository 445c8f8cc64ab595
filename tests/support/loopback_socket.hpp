#pragma once
// Blocking TCP sockets on 127.0.0.1 for the tests' own servers. One implementation per platform.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

class LoopbackSocket {
public:
    // Bound to 127.0.0.1 on a free port and not listening: connections to it are refused until
    // listen(). Throws std::runtime_error when the system refuses.
    static LoopbackSocket bound();
    // Opens one connection to `port` and closes it at once (it wakes a waiting accept()).
    static void knock(std::uint16_t port);

    LoopbackSocket(LoopbackSocket&& other) noexcept;
    LoopbackSocket& operator=(LoopbackSocket&&) = delete;
    ~LoopbackSocket();

    std::uint16_t port() const;
    void listen();
    // Waits for the next connection; nothing when the socket failed.
    std::optional<LoopbackSocket> accept();
    // Waits for bytes; 0 once the peer has closed or the connection failed.
    std::size_t receive(char* into, std::size_t size);
    // Best effort: a peer that has gone (a time-out or a size limit on its side) is no error here.
    void send_all(std::string_view bytes);
    void finish_sending();

private:
    explicit LoopbackSocket(std::intptr_t handle) : handle_(handle) {}
    std::intptr_t handle_;
};
