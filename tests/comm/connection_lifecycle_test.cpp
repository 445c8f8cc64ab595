// Connecting and disconnecting the application, with a real link worker and the virtual
// transceiver at the other end of the line.
#include <gtest/gtest.h>

#include "app/frame_updates.hpp"
#include "app/radio_app.hpp"
#include "comm/serial_port.hpp"
#include "support/virtual_radio_process.hpp"
#include "support/wait.hpp"
#include "temp_workdir.hpp"

namespace {

using namespace std::chrono_literals;

constexpr std::size_t kBurstLength = 19;
const std::string kPttOn = "FE FE 94 E0 1C 00 01 FD";
const std::string kPttOff = "FE FE 94 E0 1C 00 00 FD";

AppServices without_port_enumeration() {
    AppServices services;
    services.list_ports = [] { return std::vector<std::string>{}; };
    return services;
}

std::vector<std::string> received_bytes(VirtualRadioProcess& radio) {
    std::vector<std::string> bytes;
    for (const auto& frame : radio.received_frames()) bytes.push_back(frame.bytes);
    return bytes;
}

bool contains_after(const std::vector<std::string>& frames, const std::string& first, const std::string& then) {
    const auto at = std::find(frames.begin(), frames.end(), first);
    return at != frames.end() && std::find(at, frames.end(), then) != frames.end();
}

class ConnectionTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(radio.ok()); }

    // The port is free again once the worker has ended and closed it.
    bool port_released() {
        return wait_until([&] { return open_serial_port(radio.port(), 115200, 10ms).ok(); }, 1s);
    }

    TempWorkdir workdir;
    VirtualRadioProcess radio;
};

TEST(ConnectionFailure, MissingPortLeavesTheApplicationOfflineWithOneErrorLine) {
    TempWorkdir workdir;
    RadioApp app(without_port_enumeration());
    app.port_name = "/dev/kestrin-no-such-port";
    app.show_comm_window = true;

    testing::internal::CaptureStderr();
    app.connect();
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Erreur d'ouverture: No such file or directory (os error 2)\n");
    EXPECT_FALSE(app.connected);
    EXPECT_TRUE(app.show_comm_window);
    app.send_if_connected(SetFrequency{7'000'000});  // nothing listens; nothing breaks
}

TEST_F(ConnectionTest, ReconnectingAfterALostLinkSendsTheBurstAgain) {
    RadioApp app(without_port_enumeration());
    app.port_name = radio.port();
    app.show_comm_window = true;
    app.connect();
    ASSERT_TRUE(app.connected);
    EXPECT_FALSE(app.show_comm_window);
    ASSERT_TRUE(wait_until([&] { return radio.received_frames().size() > kBurstLength; }, 3s));
    const auto first = received_bytes(radio);
    const std::vector<std::string> first_burst(first.begin(), first.begin() + kBurstLength);

    radio.control("silent");
    ASSERT_TRUE(wait_until([&] { run_frame_updates(app); return !app.connected; }, 6s));
    EXPECT_EQ(app.status_text, kCatLostText);
    ASSERT_TRUE(port_released());

    radio.control("talk");
    const std::size_t before = radio.received_frames().size();
    app.connect();
    ASSERT_TRUE(app.connected);
    ASSERT_TRUE(wait_until([&] { return radio.received_frames().size() >= before + kBurstLength; }, 3s));
    const auto all = received_bytes(radio);
    const std::vector<std::string> second_burst(all.begin() + static_cast<std::ptrdiff_t>(before),
                                                all.begin() + static_cast<std::ptrdiff_t>(before + kBurstLength));
    // The radio took the first burst, so the values read back are the same ones.
    EXPECT_EQ(second_burst, first_burst);
    app.on_exit();
}

TEST_F(ConnectionTest, DisconnectingWhileTransmittingPutsTheRadioBackToReceive) {
    RadioApp app(without_port_enumeration());
    app.port_name = radio.port();
    app.connect();
    ASSERT_TRUE(app.connected);
    app.state.transmitting = true;
    app.send_if_connected(SetPtt{true});
    ASSERT_TRUE(wait_until([&] { return contains_after(received_bytes(radio), kPttOn, "FE FE 94 E0 15 11 FD"); }, 3s));

    app.disconnect();
    EXPECT_FALSE(app.connected);
    ASSERT_TRUE(port_released());
    EXPECT_TRUE(wait_until([&] { return contains_after(received_bytes(radio), kPttOn, kPttOff); }, 1s));
}

TEST_F(ConnectionTest, ExitWaitsUntilTheReceiveCommandIsWrittenAndThePortClosed) {
    RadioApp app(without_port_enumeration());
    app.port_name = radio.port();
    app.connect();
    ASSERT_TRUE(app.connected);
    ASSERT_TRUE(wait_until([&] { return radio.received_frames().size() > kBurstLength; }, 3s));
    app.state.transmitting = true;
    app.send_if_connected(SetPtt{true});
    ASSERT_TRUE(wait_until([&] { return contains_after(received_bytes(radio), kPttOn, "FE FE 94 E0 15 11 FD"); }, 3s));

    app.on_exit();
    // The worker has ended by the time the exit hook returns: the port is free at once.
    EXPECT_TRUE(open_serial_port(radio.port(), 115200, 10ms).ok());
    EXPECT_TRUE(wait_until([&] { return contains_after(received_bytes(radio), kPttOn, kPttOff); }, 1s));
}

}  // namespace
