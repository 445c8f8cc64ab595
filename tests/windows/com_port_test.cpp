// The Windows serial layer on a COM port of the Wine prefix, with the virtual transceiver at the
// other end: opening, the connect burst, readings, a radio that hangs up, a port that is absent.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/pump.hpp"
#include "app/radio_app.hpp"
#include "comm/serial_port.hpp"
#include "support/hex.hpp"
#include "support/link_probe.hpp"
#include "support/virtual_radio_process.hpp"
#include "support/wait.hpp"
#include "temp_workdir.hpp"

namespace {

using namespace std::chrono_literals;

// Frames expected before the first frequency poll. Waiting for more than 19 guarantees at least 20
// entries, so indexing and `begin() + kBurstLength` stay in range.
constexpr std::size_t kBurstLength = 19;
const std::string kFrequencyPoll = "FE FE 94 E0 03 FD";

// Replaces port listing with an empty result, so what is installed on the machine cannot influence
// a test; each test sets the port name itself.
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

class ComPortTest : public ::testing::Test {
protected:
    // A fatal failure here makes gtest skip the test body, so no test runs against a radio that
    // did not start.
    void SetUp() override { ASSERT_TRUE(radio.ok()); }

    TempWorkdir workdir;
    VirtualRadioProcess radio;
};

TEST_F(ComPortTest, AnswersAPollThroughTheDeviceNamespaceName) {
    // "COM10" has five characters and "COM9" only four, so the length shows that the number has at
    // least two digits.
    EXPECT_GE(radio.port().size(), 5u) << "COM10 and above need the device namespace: " << radio.port();
    auto port = open_serial_port(radio.port(), 115200, 10ms);
    ASSERT_TRUE(port.ok()) << port.error();
    const auto wakeup = Wakeup::create();
    ASSERT_TRUE(wakeup.ok()) << wakeup.error();

    ASSERT_TRUE(port.value()->write_all(hex_bytes(kFrequencyPoll)).ok());
    std::vector<std::uint8_t> answer;
    // The answer may arrive in pieces, so each read is appended until the last byte is the FD that
    // closes a CI-V frame.
    ASSERT_TRUE(wait_until([&] {
        std::uint8_t chunk[64];
        const auto got = port.value()->read_some(chunk, 10ms, *wakeup.value());
        if (got) answer.insert(answer.end(), chunk, chunk + got.value());
        return !answer.empty() && answer.back() == 0xFD;
    }, 2s));
    // The two addresses are swapped relative to the poll. The frequency is BCD with the lowest
    // pair first: 00 40 07 14 00 reads backwards as 0014074000, or 14,074,000 Hz.
    EXPECT_EQ(hex_text(answer), "FE FE E0 94 03 00 40 07 14 00 FD");
    EXPECT_EQ(received_bytes(radio), std::vector<std::string>{kFrequencyPoll});
}

TEST_F(ComPortTest, ARaisedWakeupEndsTheWaitForBytesYetAnAnswerIsRead) {
    auto port = open_serial_port(radio.port(), 115200, 10ms);
    ASSERT_TRUE(port.ok()) << port.error();
    const auto wakeup = Wakeup::create();
    ASSERT_TRUE(wakeup.ok()) << wakeup.error();
    // Raised before the first read and never lowered by the test, so both reading phases below run
    // with the same wakeup.
    wakeup.value()->raise();

    std::uint8_t chunk[64];
    const auto start = std::chrono::steady_clock::now();
    const auto nothing = port.value()->read_some(chunk, 10s, *wakeup.value());
    ASSERT_TRUE(nothing.ok()) << nothing.error();
    // An interrupted wait is a success with zero bytes, not an error.
    EXPECT_EQ(nothing.value(), 0u);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);  // not the ten seconds asked for

    ASSERT_TRUE(port.value()->write_all(hex_bytes(kFrequencyPoll)).ok());
    std::vector<std::uint8_t> answer;
    // A read may come back empty before the radio has answered, so the attempt is repeated;
    // pending bytes must still be delivered despite the raised wakeup.
    ASSERT_TRUE(wait_until([&] {
        const auto got = port.value()->read_some(chunk, 10s, *wakeup.value());
        if (got) answer.insert(answer.end(), chunk, chunk + got.value());
        return !answer.empty() && answer.back() == 0xFD;
    }, 2s));
    EXPECT_EQ(hex_text(answer), "FE FE E0 94 03 00 40 07 14 00 FD");
}

TEST_F(ComPortTest, ConnectSendsTheBurstAndTheRadiosReadingsComeBack) {
    RadioApp app(without_port_enumeration());
    app.link.port_name = radio.port();
    app.connect();
    ASSERT_TRUE(app.link.connected) << app.status_text;
    EXPECT_EQ(app.status_text, "Connecté à " + radio.port() + " @ 115200 bauds");

    // The burst comes whole and first; the polls follow it.
    ASSERT_TRUE(wait_until([&] { return radio.received_frames().size() > kBurstLength; }, 3s));
    const auto frames = received_bytes(radio);
    EXPECT_EQ(frames.front(), "FE FE 94 E0 07 00 FD");
    EXPECT_EQ(frames[1], "FE FE 94 E0 05 00 40 07 14 00 FD");
    // The search covers only the first 19 frames and yields its own end when no poll is among
    // them; polls after the burst do not matter.
    EXPECT_EQ(std::find(frames.begin(), frames.begin() + kBurstLength, kFrequencyPoll), frames.begin() + kBurstLength);

    // A turn of the radio's own dial reaches the application once the echo guard has passed.
    radio.control("dial 7100000");
    // Pumping inside the condition lets the application take in link events on every attempt;
    // without it `app.state` would not follow the dial.
    EXPECT_TRUE(wait_until([&] {
        pump(app, Clock::now());
        return app.state.frequency == 7'100'000;
    }, 5s));
    app.on_exit();
}

TEST_F(ComPortTest, ARadioThatHangsUpEndsTheLinkWithOneText) {
    LinkProbe probe;
    ASSERT_TRUE(probe.start(radio.port()).ok());
    // A first reading proves that the link is up and answered before the radio hangs up.
    ASSERT_TRUE(probe.wait_for([](const LinkEvent& e) { return is<FrequencyRead>(e); }, 3s));

    radio.control("hangup");
    const auto lost = probe.wait_for([](const LinkEvent& e) { return is<LinkLost>(e); }, 3s);
    ASSERT_TRUE(lost);
    // `rfind` from position 0 matches only a prefix; the system's text after it is left open.
    EXPECT_EQ(std::get<LinkLost>(lost->event).text.rfind("Liaison série perdue : ", 0), 0u)
        << std::get<LinkLost>(lost->event).text;
    // Counting waits for the link to end, since a second loss event could otherwise arrive after
    // the count.
    ASSERT_TRUE(probe.wait_until_ended(2s));
    const auto& seen = probe.seen();
    EXPECT_EQ(std::count_if(seen.begin(), seen.end(), [](const SeenEvent& e) { return is<LinkLost>(e.event); }), 1);
}

TEST(ComPortFailure, AnAbsentPortLeavesTheApplicationOfflineWithTheSystemsText) {
    TempWorkdir workdir;
    RadioApp app(without_port_enumeration());
    // The radio helper numbers its ports upwards from 10, far below this one.
    app.link.port_name = "COM250";
    app.connect();
    EXPECT_FALSE(app.link.connected);
    // The system's own message for its code 2, "file not found", in the language of the system.
    EXPECT_EQ(app.status_text, "Erreur d'ouverture: " + os_error_text(2));
    // Checks the suffix literally, because the comparison above takes its expected text from
    // `os_error_text` itself.
    EXPECT_TRUE(app.status_text.ends_with(". (os error 2)")) << app.status_text;
}

}  // namespace
