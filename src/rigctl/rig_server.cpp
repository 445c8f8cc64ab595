/*
 * Serves rig-control clients from one thread, which waits on the listener and the client sockets
 * together. Received bytes go into a client's session; each query it yields is sent to the
 * interface over a channel, and the answer comes back through the client's own channel, with a
 * wake-up for the waiting thread. A client has at most one query out at a time. The destructor
 * stops the loop and joins the thread before the members go.
 */
#include "rigctl/rig_server.hpp"

#include <algorithm>
#include <array>
#include <optional>
#include <system_error>

#include "rigctl/rig_session.hpp"

namespace {
// Nothing needs a timed wake-up; this only bounds a wait should a wake-up ever be lost.
constexpr auto kLongestWait = std::chrono::milliseconds(1000);
// With chunks of 512 bytes, at most 8192 bytes from one client in a round.
constexpr int kReadsPerRound = 16;
}  // namespace

struct RigServer::Client {
    Client(RigClientId number, TcpConnection socket) : id(number), connection(std::move(socket)) {}
    RigClientId id;
    TcpConnection connection;
    RigSession session;
    // Set while a query is with the interface; the next one is not asked until its answer has been
    // taken.
    std::optional<Receiver<rig::Answer>> awaiting;
    // Set by serve; run removes the client after the round, so that positions in the list hold
    // during it.
    bool gone = false;
};

Result<std::unique_ptr<RigServer>> RigServer::start(const std::string& address, std::uint16_t port,
                                                   Sender<RigMessage> requests, RepaintRequest repaint) {
    auto listener = TcpListener::open(address, port);
    if (!listener) return Error{listener.error()};
    auto waiter = SocketWaiter::create();
    if (!waiter) return Error{waiter.error()};
    std::unique_ptr<RigServer> server(new RigServer(address, std::move(listener).value(), std::move(waiter).value(),
                                                    std::move(requests), std::move(repaint)));
    try {
        // The raw pointer stays valid when the unique_ptr is moved to the caller, since the server
        // itself does not move.
        server->thread_ = std::thread([raw = server.get()] { raw->run(); });
    } catch (const std::system_error&) {
        // The server is destroyed on this return; its thread never started, so the destructor
        // skips the join.
        return Error{"impossible de démarrer le serveur"};
    }
    return server;
}

RigServer::RigServer(std::string address, TcpListener listener, std::shared_ptr<SocketWaiter> waiter,
                     Sender<RigMessage> requests, RepaintRequest repaint)
    : address_(std::move(address)),
      listener_(std::move(listener)),
      port_(listener_.port()),
      waiter_(std::move(waiter)),
      requests_(std::move(requests)),
      repaint_(std::move(repaint)) {}

RigServer::~RigServer() {
    // Set before the wake-up, so the thread finds it when its wait returns. Without the wake-up,
    // the join could last until kLongestWait runs out.
    stop_ = true;
    waiter_->wake();
    if (thread_.joinable()) thread_.join();
}

void RigServer::run() {
    std::vector<SocketWatch> watches;
    while (!stop_) {
        // The listener takes place 0, so client i has its watch at i + 1. Writing is watched only
        // while output is pending, because an idle socket is nearly always writable and the wait
        // would return at once.
        watches.assign(1, SocketWatch{&listener_.socket(), true, false});
        for (const auto& client : clients_)
            watches.push_back({&client->connection.socket(), client->session.wants_input(),
                               !client->session.output().empty()});
        waiter_->wait(watches, kLongestWait);
        if (stop_) break;

        for (std::size_t i = 0; i < clients_.size(); ++i) serve(*clients_[i], watches[i + 1]);
        std::vector<RigClientId> gone;
        std::erase_if(clients_, [&](const auto& client) {
            if (client->gone) gone.push_back(client->id);
            return client->gone;
        });
        std::vector<RigClientId> came;
        // After the removals, so places just freed can be filled, and after the serving, since new
        // clients have no watch yet in this round.
        if (watches.front().readable) came = accept_clients();
        // The count is right before the interface hears of a change: it shows the count when it does.
        client_count_ = clients_.size();
        if (gone.empty() && came.empty()) continue;
        // Requests went into the same channel earlier, during serve, so this follows the client's
        // last one.
        for (const RigClientId client : gone) requests_.send(RigClientGone{client});
        for (const RigClientId client : came) requests_.send(RigClientCame{client});
        repaint_();
    }
}

std::vector<RigClientId> RigServer::accept_clients() {
    std::vector<RigClientId> came;
    while (auto connection = listener_.accept()) {
        // Refused by closing at once: the client sees the connection end.
        if (clients_.size() >= kMaxClients) continue;
        clients_.push_back(std::make_unique<Client>(++last_client_id_, std::move(*connection)));
        came.push_back(last_client_id_);
    }
    return came;
}

// The order lets one round do the most: input may complete a query, an answer taken frees the way
// for the next query, and the output it produced is written at once.
void RigServer::serve(Client& client, const SocketWatch& watch) {
    // A bounded number of reads: a client that floods cannot keep the others waiting.
    for (int reads = 0; watch.readable && reads < kReadsPerRound && client.session.wants_input(); ++reads) {
        std::array<std::uint8_t, 512> chunk;
        const Transfer got = client.connection.read_some(chunk);
        // Bytes can arrive together with the close, so they are still handed over below.
        if (got.closed) client.session.end_input();
        client.session.receive(std::span(chunk).first(got.bytes));
        if (got.bytes == 0) break;
    }
    if (client.awaiting) {
        if (auto answer = client.awaiting->try_receive()) {
            client.session.answer(*answer);
            client.awaiting.reset();
        }
    }
    if (!client.awaiting) {
        if (auto query = client.session.next_query()) ask_radio(client, std::move(*query));
    }
    if (!client.session.output().empty()) {
        const std::string& output = client.session.output();
        const Transfer sent = client.connection.write_some(
            std::span(reinterpret_cast<const std::uint8_t*>(output.data()), output.size()));
        // A write may take only part of the output; the session is told how much, and what remains
        // gets the socket watched for writing in the next round.
        client.session.sent(sent.bytes);
        if (sent.closed) client.gone = true;
    }
    if (client.session.finished()) client.gone = true;
}

void RigServer::ask_radio(Client& client, rig::Query query) {
    auto [answer_tx, answer_rx] = make_channel<rig::Answer>();
    // In place before the request goes out, so the receiver is ready however soon the answer
    // comes.
    client.awaiting = std::move(answer_rx);
    // The reply holds its own share of the waiter, so it can still call wake after the server is
    // gone.
    requests_.send(RigRequest{client.id, std::move(query), RigReply(std::move(answer_tx), [waiter = waiter_] { waiter->wake(); })});
    repaint_();
}
