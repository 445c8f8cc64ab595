// The virtual transceiver answers as an IC-7300 does, so no test leans on a reply the real radio
// never gives.
#include <gtest/gtest.h>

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

}  // namespace
