// The web server on this machine's loopback addresses (127.0.0.2 standing for an address on the
// network, where the token is required): the page's files, the token, the origin of a WebSocket,
// the bounds on requests, messages and pages, and what passes between a page and the program.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "page_client.hpp"
#include "support/wait.hpp"
#include "web/web_server.hpp"

namespace {

using namespace std::chrono_literals;

// Given to the server by the test itself, so that it can be written into a query or a cookie
// below.
constexpr const char* kToken = "0123456789abcdef0123456789abcdef";

// Each test starts its own server on a free port and looks at it from both ends: as a page,
// through sockets and requests, and as the program, through the channel on which the server
// delivers its messages. The server works on its own time, so tests poll for what they expect.
class WebServerTest : public ::testing::Test {
protected:
    void start(const std::string& address, const std::string& token = "") {
        auto [tx, rx] = make_channel<WebMessage>();
        messages_.emplace(std::move(rx));
        // Port 0 lets the system pick a free one, so tests do not collide; the real port is read
        // back from the settings below. The callback does nothing, because the tests poll the
        // channel.
        auto started = WebServer::start(WebServerSettings{address, 0, token, "14.51.0"}, std::move(tx), [] {});
        ASSERT_TRUE(started.ok()) << started.error();
        server_ = std::move(started).value();
        address_ = address;
        port_ = server_->settings().port;
    }
    // CivetWeb's client names the host without its port, as a browser does for port 80: the page's
    // own origin is then the address alone.
    std::string origin() const { return "http://" + address_; }

    // Every message the server delivered so far.
    std::vector<WebMessage> delivered() {
        while (auto message = messages_->try_receive()) seen_.push_back(std::move(*message));
        // A copy of the whole history, not just the new messages: the counts in the tests are
        // totals since the fixture was made, and asking again loses nothing.
        return seen_;
    }
    // Picks one kind out of the history, in order of arrival. It drains the channel on each call,
    // so it can be the condition of a wait.
    template <class Message>
    std::vector<Message> delivered_of() {
        std::vector<Message> found;
        for (const WebMessage& message : delivered())
            if (const auto* m = std::get_if<Message>(&message)) found.push_back(*m);
        return found;
    }

    // Declared before the server, hence destroyed after it: the channel still has its receiver
    // while the server shuts down.
    std::optional<Receiver<WebMessage>> messages_;
    std::vector<WebMessage> seen_;
    std::unique_ptr<WebServer> server_;
    std::string address_;
    std::uint16_t port_ = 0;
};

TEST_F(WebServerTest, TheLoopbackServesThePageFilesAndNothingElse) {
    start("127.0.0.1");
    const std::string page = get(address_, port_, "/");
    EXPECT_EQ(status_line(page), "HTTP/1.1 200 OK");
    EXPECT_NE(page.find("Content-Type: text/html; charset=utf-8"), std::string::npos);
    EXPECT_NE(page.find("Content-Security-Policy: default-src 'self'"), std::string::npos);
    EXPECT_EQ(page.find("Access-Control-Allow-Origin"), std::string::npos);
    EXPECT_EQ(page.find("Set-Cookie"), std::string::npos) << "no token here";
    // The page names its script, which makes "/app.js" a marker for the page's content; the token
    // test relies on its absence.
    EXPECT_NE(body_of(page).find("/app.js"), std::string::npos);
    EXPECT_EQ(status_line(get(address_, port_, "/app.js")), "HTTP/1.1 200 OK");
    EXPECT_EQ(status_line(get(address_, port_, "/style.css")), "HTTP/1.1 200 OK");
    // "HTTP/1.1 " is nine characters, so the status code is the three from index 9. The path goes
    // out with its dots, as a browser would not send it.
    EXPECT_EQ(status_line(get(address_, port_, "/../../etc/passwd")).substr(9, 3), "404");
    EXPECT_EQ(status_line(get(address_, port_, "/memories.db")).substr(9, 3), "404");
    // Written by hand because get sends only GET. The length matches the two bytes of the body,
    // and asking for the connection to close ends the exchange without waiting for the quiet
    // period.
    const std::string posted = exchange(address_, port_, "POST / HTTP/1.1\r\nHost: x\r\nContent-Length: 2\r\nConnection: close\r\n\r\n{}");
    EXPECT_EQ(status_line(posted).substr(9, 3), "405");
}

// Off the loopback address every request needs the token: without it, 403 and nothing of the page.
TEST_F(WebServerTest, ElsewhereEveryRequestNeedsTheToken) {
    start("127.0.0.2", kToken);
    // No token, a wrong one and an empty one, on files and on the WebSocket's path alike.
    for (const char* path : {"/", "/app.js", "/ws", "/?t=wrong", "/?t="}) {
        SCOPED_TRACE(path);
        const std::string refused = get(address_, port_, path);
        EXPECT_EQ(status_line(refused).substr(9, 3), "403");
        EXPECT_EQ(refused.find("/app.js"), std::string::npos);
    }
    // The token enters once, in the query, and comes back as a cookie; the script's request below
    // then passes with the cookie alone, as the page's own files are fetched.
    const std::string page = get(address_, port_, std::string("/?t=") + kToken);
    EXPECT_EQ(status_line(page), "HTTP/1.1 200 OK");
    // The attributes are part of the check: HttpOnly hides the token from scripts, and
    // SameSite=Strict keeps the browser from sending it with requests that start on another site.
    EXPECT_NE(page.find(std::string("Set-Cookie: kestrin_token=") + kToken + "; Path=/; HttpOnly; SameSite=Strict"),
              std::string::npos);
    const std::string script = get(address_, port_, "/app.js", std::string("Cookie: kestrin_token=") + kToken + "\r\n");
    EXPECT_EQ(status_line(script), "HTTP/1.1 200 OK");

    // Both sockets give the right origin, so the token is the only difference between them.
    EXPECT_FALSE(PageSocket(address_, port_, origin()).opened()) << "a socket without the token";
    PageSocket page_socket(address_, port_, origin(), std::string("/ws?t=") + kToken);
    EXPECT_TRUE(page_socket.opened());
}

TEST_F(WebServerTest, ASocketFromAnotherOriginIsRefused) {
    start("127.0.0.1");
    EXPECT_FALSE(PageSocket(address_, port_, "http://evil.example").opened());
    EXPECT_FALSE(PageSocket(address_, port_, origin() + ":1").opened());
    // A refused socket leaves no trace for the program: no page is announced.
    EXPECT_TRUE(delivered().empty());
    EXPECT_TRUE(PageSocket(address_, port_, origin()).opened());
}

// What a page says reaches the program; what the program posts reaches the page.
TEST_F(WebServerTest, APageTalksWithTheProgram) {
    start("127.0.0.1");
    PageSocket page(address_, port_, origin());
    ASSERT_TRUE(page.opened());
    // The socket opens when the handshake ends, but the announcement comes through the channel,
    // possibly later, hence the wait.
    ASSERT_TRUE(wait_until([&] { return !delivered_of<WebPageCame>().empty(); }, 5s));
    // Kept for the rest of the test: it holds the page's identity, which its actions must repeat,
    // and the outbox by which the program answers.
    const WebPageCame came = delivered_of<WebPageCame>().front();
    EXPECT_EQ(server_->pages(), 1u);
    ASSERT_TRUE(wait_until([&] { return page.first("hello").has_value(); }, 5s));
    EXPECT_EQ((*page.first("hello"))["version"], "14.51.0");
    EXPECT_EQ((*page.first("hello"))["audio"], false);

    page.send(R"({"type":"tune","hz":7074000})");
    // Placed between two valid messages: the ptt arriving after it shows that an unreadable
    // message is dropped without closing the connection or holding up the next.
    page.send(R"({"type":"nonsense"})");
    page.send(R"({"type":"ptt","on":false})");
    ASSERT_TRUE(wait_until([&] { return delivered_of<WebPageAction>().size() == 2; }, 5s));
    EXPECT_EQ(delivered_of<WebPageAction>()[0].action, page::Action{page::Tune{7'074'000}});
    EXPECT_EQ(delivered_of<WebPageAction>()[1].action, page::Action{page::Ptt{false}});
    EXPECT_EQ(delivered_of<WebPageAction>()[0].page, came.page);

    // Posted as the program would, straight into the outbox; the page receives them as messages of
    // type "state" and "notice".
    came.outbox->post_update({{"frequency", std::int64_t{7'074'000}}}, std::nullopt);
    came.outbox->post_notice("Émission refusée : le transceiver n'est pas connecté");
    ASSERT_TRUE(wait_until([&] { return page.first("state").has_value(); }, 5s));
    EXPECT_EQ((*page.first("state"))["values"]["frequency"], 7'074'000);
    ASSERT_TRUE(wait_until([&] { return page.first("notice").has_value(); }, 5s));
}

// A page's oversized message closes that page's connection; the program and the other pages go on.
TEST_F(WebServerTest, AnOversizedMessageClosesOnlyThatPage) {
    start("127.0.0.1");
    PageSocket page(address_, port_, origin());
    PageSocket other(address_, port_, origin());
    // Both pages must be announced first, so that the departure and the count below can be told
    // apart from a late arrival.
    ASSERT_TRUE(wait_until([&] { return delivered_of<WebPageCame>().size() == 2; }, 5s));
    // An accepted type in valid JSON, 4125 characters in all, so its size is what sets it apart
    // from the heartbeat the other page sends.
    page.send(R"({"type":"heartbeat","pad":")" + std::string(4096, 'x') + "\"}");
    EXPECT_TRUE(wait_until([&] { return page.closed(); }, 5s));
    EXPECT_TRUE(wait_until([&] { return delivered_of<WebPageGone>().size() == 1; }, 5s));
    EXPECT_TRUE(delivered_of<WebPageAction>().empty());
    other.send(R"({"type":"heartbeat"})");
    // Exactly one action in the history: the other page's heartbeat, and none from the page that
    // was closed.
    EXPECT_TRUE(wait_until([&] { return delivered_of<WebPageAction>().size() == 1; }, 5s));
    EXPECT_FALSE(other.closed());
    EXPECT_EQ(server_->pages(), 1u);
}

TEST_F(WebServerTest, AnOversizedRequestIsRefusedAndTheServerGoesOn) {
    start("127.0.0.1");
    const std::string huge = "X-Padding: " + std::string(3 * WebServer::kMaxRequestBytes, 'x') + "\r\n";
    const std::string refused = get(address_, port_, "/", huge);
    // Any outcome but a success will do, an error status as well as a connection dropped without a
    // reply.
    EXPECT_NE(status_line(refused), "HTTP/1.1 200 OK");
    EXPECT_EQ(status_line(get(address_, port_, "/")), "HTTP/1.1 200 OK");
}

TEST_F(WebServerTest, OnePageTooManyIsToldWhyAndClosed) {
    start("127.0.0.1");
    std::vector<std::unique_ptr<PageSocket>> pages;
    // Held by pointer because a PageSocket can be neither copied nor moved: its address must stay
    // the same.
    for (std::size_t i = 0; i < WebServer::kMaxPages; ++i) pages.push_back(std::make_unique<PageSocket>(address_, port_, origin()));
    // Every place has to be taken before the extra page connects, or it could get one of them.
    ASSERT_TRUE(wait_until([&] { return delivered_of<WebPageCame>().size() == WebServer::kMaxPages; }, 5s));
    PageSocket extra(address_, port_, origin());
    // The extra page's handshake succeeds, since a reason can only be sent over an open socket;
    // the closing comes after it.
    ASSERT_TRUE(wait_until([&] { return extra.first("refused").has_value(); }, 5s));
    EXPECT_EQ((*extra.first("refused"))["text"],
              "Trop de pages ouvertes : 4 au plus. Fermez-en une, puis rechargez celle-ci.");
    EXPECT_TRUE(wait_until([&] { return extra.closed(); }, 5s));
    EXPECT_EQ(delivered_of<WebPageCame>().size(), WebServer::kMaxPages);

    // Destroying a socket frees its place, but only once the server has noticed, so the next page
    // waits for the departure.
    pages.pop_back();
    ASSERT_TRUE(wait_until([&] { return delivered_of<WebPageGone>().size() == 1; }, 5s));
    PageSocket next(address_, port_, origin());
    // One more than the limit because the history still counts the page that left.
    EXPECT_TRUE(wait_until([&] { return delivered_of<WebPageCame>().size() == WebServer::kMaxPages + 1; }, 5s));
}

TEST_F(WebServerTest, StoppingTheServerEndsEveryPage) {
    start("127.0.0.1");
    PageSocket page(address_, port_, origin());
    ASSERT_TRUE(wait_until([&] { return delivered_of<WebPageCame>().size() == 1; }, 5s));
    server_.reset();
    // Checked without waiting: the departure must be in the channel by the time the destructor
    // returns. The client learns of the closing on its own thread, so that check may wait.
    EXPECT_EQ(delivered_of<WebPageGone>().size(), 1u);
    EXPECT_TRUE(wait_until([&] { return page.closed(); }, 5s));
}

}  // namespace

// The addresses an operator may type: a name, every address of the machine; IPv6 where the
// library has it, and a plain refusal where it does not.
TEST_F(WebServerTest, ListensOnAnAddressAsTheOperatorWritesIt) {
    const struct {
        const char* address;
        const char* reached_at;
    } cases[] = {{"localhost", "localhost"}, {"0.0.0.0", "127.0.0.1"}};
    for (const auto& c : cases) {
        start(c.address);
        EXPECT_EQ(status_line(get(c.reached_at, port_, "/")), "HTTP/1.1 200 OK") << c.address;
        // Stopped before start is called again for the next address.
        server_.reset();
    }
    auto [tx, rx] = make_channel<WebMessage>();
    // Not through start, which requires success: a refusal is a valid outcome here, provided its
    // text is the expected one.
    const auto on_ipv6 = WebServer::start(WebServerSettings{"::1", 0, "", "14.51.0"}, std::move(tx), [] {});
    if (on_ipv6)
        EXPECT_EQ(status_line(get("::1", on_ipv6.value()->settings().port, "/")), "HTTP/1.1 200 OK");
    else
        EXPECT_EQ(on_ipv6.error(), "IPv6 n'est pas pris en charge, tapez une adresse IPv4");
}
