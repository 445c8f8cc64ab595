/*
 * Serves one fixed reply over loopback from a background thread, one connection at a time. The
 * constructor starts listening and then the thread, which loops in serve() and passes each client
 * to answer(). The mutex guards the hold flag, the stop flag and the last request, while the
 * condition variable wakes an answer that is being held back. Destruction sets the stop flag
 * first, then wakes both places where the thread can block, and joins it.
 */
#include "local_http_server.hpp"

namespace {

std::string head_of(const CannedReply& reply) {
    std::string head = "HTTP/1.1 " + std::to_string(reply.status) + " Canned\r\nConnection: close\r\n";
    if (!reply.location.empty()) head += "Location: " + reply.location + "\r\n";
    if (reply.length == CannedReply::Length::Exact)
        head += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
    // A 30-byte body is announced as 130 bytes, so the client is still waiting for 100 more when
    // the connection ends.
    if (reply.length == CannedReply::Length::Overstated)
        head += "Content-Length: " + std::to_string(reply.body.size() + 100) + "\r\n";
    return head + "\r\n";
}

}  // namespace

LocalHttpServer::LocalHttpServer(CannedReply reply) : reply_(std::move(reply)), listener_(LoopbackSocket::bound()) {
    listener_.listen();
    thread_ = std::thread([this] { serve(); });
}

LocalHttpServer::~LocalHttpServer() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    // The server waits in accept(): one last connection lets it see the end.
    LoopbackSocket::knock(listener_.port());
    thread_.join();
}

std::string LocalHttpServer::host() const {
    return "127.0.0.1:" + std::to_string(listener_.port());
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

void LocalHttpServer::serve() {
    for (;;) {
        std::optional<LoopbackSocket> client = listener_.accept();
        {
            std::lock_guard lock(mutex_);
            if (stopping_) return;
        }
        if (client) answer(*client);
    }
}

void LocalHttpServer::answer(LoopbackSocket& client) {
    std::string request;
    char buffer[4096];
    // The blank line ending the headers can be split between two reads, so the search covers
    // everything gathered so far.
    while (request.find("\r\n\r\n") == std::string::npos) {
        const std::size_t got = client.receive(buffer, sizeof buffer);
        if (got == 0) return;
        request.append(buffer, got);
    }
    {
        std::unique_lock lock(mutex_);
        last_request_ = request.substr(0, request.find("\r\n\r\n"));
        // Waiting gives up the mutex, so release(), last_request() and the destructor can still
        // take it while an answer is held.
        changed_.wait(lock, [this] { return !held_ || stopping_; });
        if (stopping_) return;
    }
    client.send_all(head_of(reply_) + reply_.body);
    client.finish_sending();
}

RefusingPort::RefusingPort() : socket_(LoopbackSocket::bound()) {}

std::string RefusingPort::host() const {
    return "127.0.0.1:" + std::to_string(socket_.port());
}
