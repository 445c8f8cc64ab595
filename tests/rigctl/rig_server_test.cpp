// The rig-control server on 127.0.0.1 with the application behind it: clients are answered by the
// interface's frame updates, bad input is refused, and no client can hold up another.
#include <gtest/gtest.h>
#include <sys/socket.h>

#include <memory>
#include <vector>

#include "app/pump.hpp"
#include "app/radio_app.hpp"
#include "app/rig_control.hpp"
#include "support/wait.hpp"
#include "tcp_test_client.hpp"
#include "temp_workdir.hpp"

namespace {

using namespace std::chrono_literals;

// Services that report no serial port at all, so a test does not depend on what is plugged into
// the machine running it.
AppServices without_ports() {
    AppServices services;
    services.list_ports = [] { return std::vector<std::string>{}; };
    return services;
}

// Runs a real server on a free local port and talks to it over TCP. The server handles connections
// by itself, but a question about the radio is answered only while the application is pumped, so a
// test that waits for such a reply must pump as it waits; answered() does both.
class RigServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        app.emplace(without_ports());
        // Must come before the server is enabled, which is when the port is opened. The system
        // picks the number, and it is read back from the server below.
        app->rig.settings.port = "0";  // any free port
        set_rig_control_enabled(*app, true);
        // ASSERT, because the next line uses the server; the status text says why it could not
        // start.
        ASSERT_NE(app->rig.server(), nullptr) << rig_control_status(*app);
        port = app->rig.server()->port();
    }

    // Runs the interface's frame updates until `client` has received exactly `expected`.
    bool answered(TcpTestClient& client, const std::string& expected) {
        // Waits for enough bytes, then compares the whole text: a wrong or longer reply ends the
        // wait and fails on the comparison, while a missing one fails after 3 s.
        const bool got = wait_until([&] {
            pump(*app, Clock::now());
            return client.received().size() >= expected.size();
        }, 3s);
        return got && client.received() == expected;
    }

    bool asks_and_gets(TcpTestClient& client, const std::string& line, const std::string& reply) {
        // Received text piles up in the client, so the earlier replies are dropped before the new
        // question.
        client.forget();
        client.send(line);
        return answered(client, reply);
    }

    // No pump here: the count must become right without the application's help.
    bool clients_are(std::size_t count) {
        return wait_until([&] { return app->rig.server()->clients() == count; }, 3s);
    }

    // Declared before `app`, so it is set up first and destroyed last: the application lives
    // wholly inside the temporary directory.
    TempWorkdir workdir;
    std::optional<RadioApp> app;
    std::uint16_t port = 0;
};

TEST_F(RigServerTest, BadInputIsRefusedAndHarmsNoOtherClient) {
    TcpTestClient bystander(port);
    // `closed` tells whether the server hangs up after the refusal. It does so for lines that grow
    // too long, ended or not; other bad lines cost the client only an error code. The binary case
    // gives its length of 9 because the text begins with a zero byte, which would otherwise end it
    // at once.
    const struct {
        const char* name;
        std::string sent;
        std::string reply;
        bool closed;
    } cases[] = {
        {"over-long line", std::string(1100, 'f') + "\n", "RPRT -8\n", true},
        {"line without end", std::string(4000, 'x'), "RPRT -8\n", true},
        {"binary bytes", std::string("\x00\x01\xfe\xff\x1b[2J\n", 9), "RPRT -8\n", false},
        {"unknown command", "\\set_xit 10\n", "RPRT -4\n", false},
        {"frequency missing", "F\n", "RPRT -1\n", false},
        {"negative frequency", "F -7074000\n", "RPRT -1\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TcpTestClient client(port);
        ASSERT_TRUE(client.connected());
        EXPECT_EQ(client.send(c.sent), c.sent.size());
        EXPECT_TRUE(answered(client, c.reply)) << client.received();
        if (c.closed) {
            // The client notices the close only by reading, hence the call to received() whose
            // result is ignored.
            EXPECT_TRUE(wait_until([&] { client.received(); return client.closed(); }, 2s));
        } else {
            EXPECT_TRUE(asks_and_gets(client, "f\n", "14074000\n"));
        }
        // The same bystander stays connected through all the cases, so harm done by an earlier one
        // would show here too.
        EXPECT_TRUE(asks_and_gets(bystander, "f\n", "14074000\n")) << bystander.received();
    }
    // None of the refused lines may have tuned the radio.
    EXPECT_EQ(app->state.frequency, 14'074'000u);
}

TEST_F(RigServerTest, NinthClientIsRefusedWhileEightAreServed) {
    std::vector<std::unique_ptr<TcpTestClient>> clients;
    for (std::size_t i = 0; i < RigServer::kMaxClients; ++i) clients.push_back(std::make_unique<TcpTestClient>(port));
    // The eight must be counted before the ninth connects, or it could still find a free place.
    ASSERT_TRUE(clients_are(RigServer::kMaxClients));
    EXPECT_EQ(rig_control_status(*app), "Écoute sur 127.0.0.1:" + std::to_string(port) + " — 8 clients");

    TcpTestClient ninth(port);
    // Being refused means being closed by the server, not failing to connect, so the test waits
    // for the end of the connection.
    EXPECT_TRUE(wait_until([&] { ninth.received(); return ninth.closed(); }, 2s));
    for (auto& client : clients) EXPECT_TRUE(asks_and_gets(*client, "f\n", "14074000\n"));

    // Destroying the client closes its connection. The wait that follows matters: until the server
    // has counted it out, a newcomer would be refused as well.
    clients.pop_back();
    ASSERT_TRUE(clients_are(RigServer::kMaxClients - 1));
    TcpTestClient next(port);
    EXPECT_TRUE(asks_and_gets(next, "v\n", "VFOA\n"));
}

// The window draws only when a turn of the application changed what it shows: the turn that hears
// of a client coming or going must find the count shown already right.
TEST_F(RigServerTest, TheTurnThatHearsOfAClientComingOrGoingFindsTheCountRight) {
    // Pumps until a turn reports a change and reads the status in that very turn. Reading it later
    // would hide a count that becomes right only after the window has been drawn.
    const auto count_when_heard = [&] {
        std::string status;
        wait_until([&] {
            if (pump(*app, Clock::now()).shown == ShownChange::none) return false;
            status = rig_control_status(*app);
            return true;
        }, 3s);
        // Keeps what follows the last dash. The 5 counts bytes: two spaces and a dash that takes
        // three bytes in UTF-8.
        return status.substr(status.rfind(" — ") + 5);
    };
    auto client = std::make_unique<TcpTestClient>(port);
    EXPECT_EQ(count_when_heard(), "1 client");
    client.reset();
    EXPECT_EQ(count_when_heard(), "0 client");
}

TEST_F(RigServerTest, AClientThatNeverReadsHoldsUpNobody) {
    TcpTestClient hog(port, 4096);
    // The long description, asked for again and again and never read: the server stops taking
    // the hog's lines once their answers pile up, so in the end nothing more goes out.
    std::string burst;
    while (burst.size() < 64 * 1024) burst += "\\dump_state\n";
    // Pumping goes on throughout, so the sending stops because the answers are not read, not
    // because nobody produces them. send() returning 0 means that not one more byte was taken.
    EXPECT_TRUE(wait_until([&] {
        pump(*app, Clock::now());
        return hog.send(burst) == 0;
    }, 20s));

    // The hog stays connected and stuck while the bystander tunes and reads back, which shows that
    // its blocked answers delay nobody else.
    TcpTestClient bystander(port);
    EXPECT_TRUE(asks_and_gets(bystander, "F 7100000\n", "RPRT 0\n"));
    EXPECT_TRUE(asks_and_gets(bystander, "f\n", "7100000\n"));
    EXPECT_EQ(app->state.frequency, 7'100'000u);
}

TEST_F(RigServerTest, ExitClosesEveryClientAndFreesThePort) {
    TcpTestClient first(port), second(port);
    // Both must have been taken in by the server before the exit, or there would be nothing for it
    // to close.
    ASSERT_TRUE(clients_are(2));
    app->on_exit();
    EXPECT_TRUE(wait_until([&] { first.received(); second.received(); return first.closed() && second.closed(); }, 2s));
    // Opening the same port again succeeds only if the server has really given up its listening
    // socket.
    EXPECT_TRUE(TcpListener::open("127.0.0.1", port).ok());
}

// The first run finds its port taken, yet its settings are saved; the second run, in the same
// directory, reads them and starts the server without being told to.
TEST(RigControlSettings, KeptUnderTheirOwnKeysAndUsedAtTheNextStart) {
    TempWorkdir workdir;
    // Holds a port chosen by the system for as long as the first application runs, so that its
    // attempt to listen is bound to fail.
    TcpListener taken = std::move(TcpListener::open("127.0.0.1", 0)).value();
    {
        // The braces end the first application before the stored settings are read and the second
        // one starts.
        RadioApp app(without_ports());
        EXPECT_EQ(rig_control_status(app), "Serveur arrêté");
        app.rig.settings.port = std::to_string(taken.port());
        commit_rig_control_endpoint(app);
        set_rig_control_enabled(app, true);
        EXPECT_EQ(rig_control_status(app), "Impossible d'écouter sur 127.0.0.1:" + std::to_string(taken.port()) +
                                               " : port déjà utilisé par un autre programme");
        app.on_exit();
    }
    const SettingsMap stored = StationDb::load_settings();
    // The wish to run the server is stored, not its success: it is 1 although listening failed.
    EXPECT_EQ(stored.at("rigctl_enabled"), "1");
    EXPECT_EQ(stored.at("rigctl_port"), std::to_string(taken.port()));
    EXPECT_EQ(stored.at("rigctl_address"), "127.0.0.1");

    // The number is read before the listener is moved from. The inner braces below then destroy
    // the listener and free the port for the second application.
    const std::uint16_t free_port = taken.port();
    { TcpListener released = std::move(taken); }
    RadioApp app(without_ports());
    // No call enables the server here: it must already be listening once the application has been
    // built.
    ASSERT_NE(app.rig.server(), nullptr) << rig_control_status(app);
    EXPECT_EQ(app.rig.server()->port(), free_port);
    app.on_exit();
}

}  // namespace
