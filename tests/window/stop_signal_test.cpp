// Ctrl-C and termination requests end the real program like a click on the close box: the radio
// goes back to receive and the settings are saved.
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <ostream>

#include "database/station_db.hpp"
#include "program_window.hpp"
#include "support/virtual_radio_process.hpp"
#include "support/wait.hpp"

namespace {

using namespace std::chrono_literals;

const std::string kPttOff = "FE FE 94 E0 1C 00 00 FD";
const std::string kPoMeterPoll = "FE FE 94 E0 15 11 FD";
constexpr std::size_t kBurstLength = 19;
// " Connecter le Transceiver " at the right end of the top bar of a 1200-wide window.
constexpr int kConnectX = 1100;
constexpr int kConnectY = 19;

std::vector<std::string> received_bytes(VirtualRadioProcess& radio) {
    std::vector<std::string> bytes;
    for (const auto& frame : radio.received_frames()) bytes.push_back(frame.bytes);
    return bytes;
}

bool contains_after(const std::vector<std::string>& frames, const std::string& first, const std::string& then) {
    const auto at = std::find(frames.begin(), frames.end(), first);
    return at != frames.end() && std::find(at, frames.end(), then) != frames.end();
}

SettingsMap settings_in(const std::filesystem::path& workdir) {
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(workdir);
    SettingsMap settings = StationDb::load_settings();
    std::filesystem::current_path(previous);
    return settings;
}

struct StopSignal {
    const char* name;
    int number;
};
void PrintTo(const StopSignal& signal, std::ostream* out) { *out << signal.name; }

class StopSignalTest : public ::testing::TestWithParam<StopSignal> {};

TEST_P(StopSignalTest, WhileTransmittingPutsTheRadioBackToReceiveAndSavesTheSettings) {
    VirtualRadioProcess radio;
    ASSERT_TRUE(radio.ok());
    ProgramWindow program(std::nullopt, {{"port_name", radio.port()}, {"af_gain", "77"}});
    ASSERT_TRUE(program.wait_for_window());

    // A click that connects makes the radio hear the burst at once; only a lost click is repeated.
    ASSERT_TRUE(wait_until([&] {
        program.click(kConnectX, kConnectY);
        return wait_until([&] { return !radio.received_frames().empty(); }, 1s);
    }, 10s)) << "the connect button did not connect";
    // Deadlines end a hung test; a busy machine may need most of them.
    ASSERT_TRUE(wait_until([&] { return radio.received_frames().size() > kBurstLength; }, 10s));
    // The operator keys the transceiver; the program sees it transmit and polls its meters.
    radio.control("ptt on");
    ASSERT_TRUE(wait_until([&] { return contains_after(received_bytes(radio), kPttOff, kPoMeterPoll); }, 10s));
    const std::size_t before_signal = radio.received_frames().size();

    program.send_signal(GetParam().number);
    EXPECT_EQ(program.wait_for_exit(), 0);
    EXPECT_EQ(program.error_output(), "");
    // The program has ended: whatever reaches the radio now was written before it did.
    EXPECT_TRUE(wait_until([&] {
        const auto frames = received_bytes(radio);
        return std::find(frames.begin() + static_cast<std::ptrdiff_t>(before_signal), frames.end(), kPttOff) != frames.end();
    }, 1s));

    const SettingsMap settings = settings_in(program.workdir());
    EXPECT_EQ(settings.size(), 31u);
    EXPECT_EQ(settings.count("port_name") ? settings.at("port_name") : "", radio.port());
    EXPECT_EQ(settings.count("af_gain") ? settings.at("af_gain") : "", "77");
}

INSTANTIATE_TEST_SUITE_P(Signals, StopSignalTest,
                         ::testing::Values(StopSignal{"SIGTERM", SIGTERM}, StopSignal{"SIGINT", SIGINT}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
