#pragma once
// A one-reply HTTP server on 127.0.0.1 for download tests. It answers every request with the
// same reply, or holds the answer back until released (to stand for a slow server).
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "loopback_socket.hpp"

struct CannedReply {
    enum class Length { Exact, Missing, Overstated };

    CannedReply(int status, std::string body, Length length = Length::Exact, std::string location = {})
        : status(status), body(std::move(body)), length(length), location(std::move(location)) {}

    int status;
    std::string body;
    // Missing: no Content-Length, the body ends when the connection closes. Overstated: the
    // announced length is longer than the body, which then breaks off.
    Length length;
    std::string location;  // sent as a Location header when not empty
};

class LocalHttpServer {
public:
    explicit LocalHttpServer(CannedReply reply);
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    // "127.0.0.1:port"
    std::string host() const;
    // Requests are read but not answered until release() (or the server's end).
    void hold();
    void release();
    // The head of the latest request (request line and headers).
    std::string last_request() const;

private:
    void serve();
    void answer(LoopbackSocket& client);

    CannedReply reply_;
    LoopbackSocket listener_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    bool held_ = false;
    bool stopping_ = false;
    std::string last_request_;
    std::thread thread_;
};

// A port on 127.0.0.1 that refuses connections: bound, never listening, for as long as it lives.
class RefusingPort {
public:
    RefusingPort();
    RefusingPort(const RefusingPort&) = delete;
    RefusingPort& operator=(const RefusingPort&) = delete;
    std::string host() const;

private:
    LoopbackSocket socket_;
};
