#pragma once
// The network rig-control server: a thread of its own listens on one address and port, serves
// up to kMaxClients clients at once, answers what it can itself, and hands every request that
// concerns the radio to the interface thread through `requests`, waking it with `repaint`. The
// interface answers through the request's own reply, and hears when a client comes (the count
// shown changes) and when it has gone (a transmission it keyed must end). Nothing here touches
// the application.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "common/channel.hpp"
#include "common/repaint.hpp"
#include "common/result.hpp"
#include "net/tcp_socket.hpp"
#include "rigctl/rig_messages.hpp"

class RigServer {
public:
    static constexpr std::size_t kMaxClients = 8;

    // Listens and starts the thread. The error is a French text for the operator.
    static Result<std::unique_ptr<RigServer>> start(const std::string& address, std::uint16_t port,
                                                    Sender<RigMessage> requests, RepaintRequest repaint);
    // Closes every client and the listening socket, and ends the thread.
    ~RigServer();
    RigServer(const RigServer&) = delete;
    RigServer& operator=(const RigServer&) = delete;

    const std::string& address() const { return address_; }
    std::uint16_t port() const { return port_; }
    // Clients connected now.
    std::size_t clients() const { return client_count_.load(); }

private:
    struct Client;
    RigServer(std::string address, TcpListener listener, std::shared_ptr<SocketWaiter> waiter,
              Sender<RigMessage> requests, RepaintRequest repaint);
    void run();
    // The clients it accepted.
    std::vector<RigClientId> accept_clients();
    void serve(Client& client, const SocketWatch& watch);
    void ask_radio(Client& client, rig::Query query);

    std::string address_;
    TcpListener listener_;
    std::uint16_t port_;
    std::shared_ptr<SocketWaiter> waiter_;
    Sender<RigMessage> requests_;
    RepaintRequest repaint_;
    std::vector<std::unique_ptr<Client>> clients_;
    std::atomic<std::size_t> client_count_{0};
    RigClientId last_client_id_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};
