// The virtual transceiver answers as an IC-7300 does, so no test leans on a reply the real radio
// never gives.
#include <gtest/gtest.h>

#include "comm/cw_text.hpp"
#include "comm/serial_port.hpp"
#include "support/hex.hpp"
#include "support/virtual_radio_process.hpp"
#include "support/wait.hpp"

namespace {

using namespace std::chrono_literals;

// Everything the radio sends back until the first FD, or what came within `limit`.
std::string answer_to(SerialPort& port, const std::string& request, std::chrono::milliseconds limit) {
    const auto wakeup = Wakeup::create();
    EXPECT_TRUE(wakeup.ok()) << wakeup.error();
    EXPECT_TRUE(port.write_all(hex_bytes(request)).ok());
    std::vector<std::uint8_t> answer;
    wait_until([&] {
        std::uint8_t chunk[64];
        const auto got = port.read_some(chunk, 10ms, *wakeup.value());
        if (got) answer.insert(answer.end(), chunk, chunk + got.value());
        return !answer.empty() && answer.back() == 0xFD;
    }, limit);
    return hex_text(answer);
}

TEST(VirtualRadio, VfoCommandsGetOnlyAnAcknowledgement) {
    VirtualRadioProcess radio;
    ASSERT_TRUE(radio.ok());
    auto port = open_serial_port(radio.port(), 115200, 10ms);
    ASSERT_TRUE(port.ok()) << port.error();

    const std::pair<const char*, const char*> cases[] = {
        {"FE FE 94 E0 07 FD", "FE FE E0 94 FB FD"},  // "select VFO mode": no VFO reading comes back
        {"FE FE 94 E0 07 00 FD", "FE FE E0 94 FB FD"},
        {"FE FE 94 E0 07 01 FD", "FE FE E0 94 FB FD"},
        {"FE FE 94 E0 07 FD", "FE FE E0 94 FB FD"},  // the same on VFO B
    };
    for (const auto& [request, answer] : cases) EXPECT_EQ(answer_to(*port.value(), request, 1s), answer) << request;
}

std::string to_radio(const std::string& body) { return "FE FE 94 E0 " + body + " FD"; }
std::string from_radio(const std::string& body) { return "FE FE E0 94 " + body + " FD"; }
std::string cw_frame(const std::string& text) {
    return to_radio("17 " + hex_text(std::vector<std::uint8_t>(text.begin(), text.end())));
}
const std::string kOk = from_radio("FB");
const std::string kRefused = from_radio("FA");

// The radio's own keyer, fed text with 17, on a radio of its own for each test.
class VirtualRadioKeyer : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(radio_.ok());
        auto port = open_serial_port(radio_.port(), 115200, 10ms);
        ASSERT_TRUE(port.ok()) << port.error();
        port_ = std::move(port).value();
    }

    std::string ask(const std::string& request) { return answer_to(*port_, request, 1s); }
    bool transmitting() { return ask(to_radio("1C 00")) == from_radio("1C 00 01"); }
    // The mode (filter 1) and break-in, as bytes in hex.
    void set_up(const std::string& mode, const std::string& break_in) {
        EXPECT_EQ(ask(to_radio("06 " + mode + " 01")), kOk);
        EXPECT_EQ(ask(to_radio("16 47 " + break_in)), kOk);
    }

    VirtualRadioProcess radio_;
    std::unique_ptr<SerialPort> port_;
};

TEST_F(VirtualRadioKeyer, SpeedAndBreakInAreSetAndReadBack) {
    const std::pair<const char*, const char*> cases[] = {
        {"14 0C", "14 0C 00 85"},  // 20 WPM out of the box
        {"14 0C 02 55", "FB"},     {"14 0C", "14 0C 02 55"},
        {"14 0C 00 00", "FB"},     {"14 0C", "14 0C 00 00"},
        {"16 47", "16 47 00"},  // break-in off out of the box
        {"16 47 01", "FB"},        {"16 47", "16 47 01"},
        {"16 47 02", "FB"},        {"16 47", "16 47 02"},
        {"16 47 03", "FA"},        {"16 47", "16 47 02"},
    };
    for (const auto& [request, answer] : cases) EXPECT_EQ(ask(to_radio(request)), from_radio(answer)) << request;
}

TEST_F(VirtualRadioKeyer, TakesOnlyTextItCanSendInCwWithBreakIn) {
    const struct {
        const char* why;
        const char* mode;
        const char* break_in;
        std::string text;
        bool taken;
    } cases[] = {
        {"CW, semi break-in", "03", "01", "CQ DE F4ABC", true},
        {"CW-R, full break-in", "07", "02", "CQ DE F4ABC", true},
        {"30 characters", "03", "01", std::string(30, 'E'), true},
        {"every sign, a prosign", "03", "01", "0189 /?.-,:'()=+\"@ ^AR", true},
        {"USB", "01", "01", "CQ", false},
        {"break-in off", "03", "00", "CQ", false},
        {"31 characters", "03", "01", std::string(31, 'E'), false},
        {"no text", "03", "01", "", false},
        {"lower case", "03", "01", "cq", false},
        {"a sign the keyer lacks", "03", "01", "CQ!", false},
        {"a byte past ASCII", "03", "01", "CQ \xC9", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        set_up(c.mode, c.break_in);
        EXPECT_EQ(ask(cw_frame(c.text)), c.taken ? kOk : kRefused);
        EXPECT_EQ(transmitting(), c.taken);  // a refused text sends nothing
        EXPECT_EQ(ask(to_radio("17 FF")), kOk);
    }
}

TEST_F(VirtualRadioKeyer, TransmitsForItsTextsTimeThenReceives) {
    // The second text goes after the first, not instead of it.
    const std::string first = "TEST", second = " E";
    const auto time = civ::cw::send_time(first, 20) + civ::cw::send_time(second, 20);
    for (const char* break_in : {"01", "02"}) {
        SCOPED_TRACE(break_in);
        set_up("03", break_in);
        const auto start = std::chrono::steady_clock::now();
        ASSERT_EQ(ask(cw_frame(first)), kOk);
        ASSERT_EQ(ask(cw_frame(second)), kOk);
        EXPECT_TRUE(transmitting());
        EXPECT_TRUE(wait_until([&] { return !transmitting(); }, time + 3s));
        EXPECT_GE(std::chrono::steady_clock::now() - start, time);
    }
}

TEST_F(VirtualRadioKeyer, StopsAtOnceAndDropsWhatItHolds) {
    ASSERT_EQ(ask(to_radio("14 0C 00 00")), kOk);  // 6 WPM: each text takes far longer than the test
    for (const char* stop : {"17 FF", "1C 00 00"}) {
        SCOPED_TRACE(stop);
        set_up("03", "01");
        ASSERT_EQ(ask(cw_frame("CQ CQ DE F4ABC F4ABC")), kOk);
        ASSERT_EQ(ask(cw_frame(" K")), kOk);
        EXPECT_FALSE(wait_until([&] { return !transmitting(); }, 1s));  // still sending
        EXPECT_EQ(ask(to_radio(stop)), kOk);
        EXPECT_TRUE(wait_until([&] { return !transmitting(); }, 1s));
        EXPECT_FALSE(wait_until([&] { return transmitting(); }, 500ms));  // the held text is not sent
        // Nor is it waiting: a new text goes out at once.
        ASSERT_EQ(ask(cw_frame("E")), kOk);
        EXPECT_TRUE(wait_until([&] { return !transmitting(); }, civ::cw::send_time("E", 6) + 3s));
    }
}

}  // namespace
