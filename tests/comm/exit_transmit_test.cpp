// Closing the application while the transceiver transmits, with a real link worker and the
// virtual transceiver: receive goes ahead of whatever is still queued.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <set>

#include "app/radio_app.hpp"
#include "comm/serial_port.hpp"
#include "support/virtual_radio_process.hpp"
#include "support/wait.hpp"
#include "temp_workdir.hpp"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

const std::string kPttOn = "FE FE 94 E0 1C 00 01 FD";
const std::string kPttOff = "FE FE 94 E0 1C 00 00 FD";
const std::string kPoMeterPoll = "FE FE 94 E0 15 11 FD";

bool is_ptt(const std::string& bytes) { return bytes == kPttOn || bytes == kPttOff; }
bool is_frequency_or_mode(const std::string& bytes) {
    return bytes.rfind("FE FE 94 E0 05 ", 0) == 0 || bytes.rfind("FE FE 94 E0 06 ", 0) == 0;
}

std::vector<std::string> received_since(VirtualRadioProcess& radio, std::size_t first) {
    std::vector<std::string> bytes;
    const auto frames = radio.received_frames();
    for (std::size_t i = first; i < frames.size(); ++i) bytes.push_back(frames[i].bytes);
    return bytes;
}

TEST(ExitWhileTransmitting, ReceiveGoesAheadOfALongQueueAndNothingKeysTheRadioAfterIt) {
    TempWorkdir workdir;
    VirtualRadioProcess radio;
    ASSERT_TRUE(radio.ok());
    AppServices services;
    services.list_ports = [] { return std::vector<std::string>{}; };
    RadioApp app(services);
    app.link.port_name = radio.port();
    app.connect();
    ASSERT_TRUE(app.link.connected);
    app.state.transmitting = true;
    app.send_if_connected(SetPtt{true});
    ASSERT_TRUE(wait_until([&] {
        const auto frames = received_since(radio, 0);
        const auto on = std::find(frames.begin(), frames.end(), kPttOn);
        return std::find(on, frames.end(), kPoMeterPoll) != frames.end();
    }, 3s));

    // Forty changes that cannot replace one another take 0.8 s to write, longer than the exit
    // waits; behind them, one more press of the transmit key.
    for (std::uint64_t i = 0; i < 20; ++i) {
        app.send_if_connected(SetFrequency{7'000'000 + i * 1'000});
        app.send_if_connected(SetMode{ic7300::mode_of(static_cast<std::uint8_t>(i % 2)), 1});
    }
    app.send_if_connected(SetPtt{true});
    const std::size_t before_exit = radio.received_frames().size();
    const auto exit_start = Clock::now();
    app.on_exit();
    EXPECT_LT(Clock::now() - exit_start, 1s);  // the wait for the worker stays bounded

    // Once the worker has written what it could and closed the port, the radio's transmit
    // commands since the exit are one receive, written before all but the change in progress.
    ASSERT_TRUE(wait_until([&] { return open_serial_port(radio.port(), 115200, 10ms).ok(); }, 3s));
    const auto after = received_since(radio, before_exit);
    std::vector<std::string> ptt;
    std::copy_if(after.begin(), after.end(), std::back_inserter(ptt), is_ptt);
    EXPECT_EQ(ptt, std::vector<std::string>{kPttOff});
    const auto off = std::find(after.begin(), after.end(), kPttOff);
    EXPECT_LE(std::count_if(after.begin(), off, is_frequency_or_mode), 1);
    // What the worker wrote of the queue before closing (all of it on an idle machine, less on a
    // busy one) came once each: nothing was written again.
    std::vector<std::string> changes;
    std::copy_if(after.begin(), after.end(), std::back_inserter(changes), is_frequency_or_mode);
    EXPECT_LE(changes.size(), 40u);
    std::vector<std::string> tunes;
    std::copy_if(changes.begin(), changes.end(), std::back_inserter(tunes),
                 [](const std::string& bytes) { return bytes.rfind("FE FE 94 E0 05 ", 0) == 0; });
    EXPECT_EQ(std::set<std::string>(tunes.begin(), tunes.end()).size(), tunes.size());
}

}  // namespace
