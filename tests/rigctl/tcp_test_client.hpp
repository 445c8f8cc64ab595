#pragma once
// A network client for the tests, on 127.0.0.1 only: sends text and collects what comes back
// without ever waiting, so that one test thread can also run the interface's frames.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <string>

class TcpTestClient {
public:
    // A small `receive_buffer` makes a client that does not read fall behind quickly.
    explicit TcpTestClient(std::uint16_t port, int receive_buffer = 0) {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (receive_buffer > 0) ::setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &receive_buffer, sizeof receive_buffer);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        ::fcntl(fd_, F_SETFL, O_NONBLOCK);
    }
    ~TcpTestClient() {
        if (fd_ >= 0) ::close(fd_);
    }
    TcpTestClient(const TcpTestClient&) = delete;
    TcpTestClient& operator=(const TcpTestClient&) = delete;

    bool connected() const { return connected_; }

    // Ends the connection with a reset, as the system does for a program that crashed or was
    // killed with unread input.
    void reset() {
        const linger abort_at_close{1, 0};
        ::setsockopt(fd_, SOL_SOCKET, SO_LINGER, &abort_at_close, sizeof abort_at_close);
        ::close(fd_);
        fd_ = -1;
    }

    // Sends what the system takes now; returns how much that was.
    std::size_t send(const std::string& text) {
        const ssize_t sent = ::send(fd_, text.data(), text.size(), MSG_NOSIGNAL);
        return sent > 0 ? static_cast<std::size_t>(sent) : 0;
    }

    // Everything received so far.
    const std::string& received() {
        char chunk[4096];
        for (ssize_t got; (got = ::recv(fd_, chunk, sizeof chunk, 0)) != 0;) {
            if (got < 0) {
                if (errno != EAGAIN && errno != EWOULDBLOCK) closed_ = true;
                return received_;
            }
            received_.append(chunk, static_cast<std::size_t>(got));
        }
        closed_ = true;
        return received_;
    }
    // The server has ended the connection (valid after received()).
    bool closed() const { return closed_; }
    void forget() { received_.clear(); }

private:
    int fd_ = -1;
    bool connected_ = false;
    bool closed_ = false;
    std::string received_;
};
