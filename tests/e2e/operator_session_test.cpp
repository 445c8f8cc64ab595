// One operator's day with the real program and a (virtual) IC-7300: the first start, connecting,
// tuning from both ends, transmitting with the space bar, the station column's clicks, closing the
// window while transmitting, and the next start where the last one ended.
#include <gtest/gtest.h>

#include "app/info_text.hpp"
#include "operator.hpp"
#include "support/wait.hpp"
#include "temp_workdir.hpp"

namespace {

using namespace std::chrono_literals;

const std::string kPttOn = "FE FE 94 E0 1C 00 01 FD";
const std::string kPttOff = "FE FE 94 E0 1C 00 00 FD";
// A point of the "LOCK" button that shows its lit colour.
constexpr Point kLock{325, 528};
constexpr Rgb kLockOn{255, 145, 0};
constexpr Point k40mBand{978, 122};
constexpr Point kChuMemory{945, 206};     // "07.850 CHU Canada (Heure Française HF)" on the memory page
constexpr Point kFirstProbable{965, 398};  // the first probable station under the memory page

// The application's values at a first start (14 074 000 Hz USB FIL1, VFO A, the default levels),
// pushed to the radio, then receive.
const std::vector<std::string> kFirstBurst = {
    "FE FE 94 E0 07 00 FD",          "FE FE 94 E0 05 00 40 07 14 00 FD", "FE FE 94 E0 06 01 01 FD",
    "FE FE 94 E0 1A 06 00 00 FD",    "FE FE 94 E0 0F 00 FD",             "FE FE 94 E0 14 01 00 60 FD",
    "FE FE 94 E0 14 02 02 55 FD",    "FE FE 94 E0 14 03 00 00 FD",       "FE FE 94 E0 14 0B 01 28 FD",
    "FE FE 94 E0 14 0A 02 55 FD",    "FE FE 94 E0 14 0E 01 28 FD",       "FE FE 94 E0 14 15 01 28 FD",
    "FE FE 94 E0 16 02 00 FD",       "FE FE 94 E0 11 00 FD",             "FE FE 94 E0 16 12 02 FD",
    "FE FE 94 E0 1C 01 00 FD",       "FE FE 94 E0 1A 05 00 60 01 28 FD", "FE FE 94 E0 1A 05 00 65 01 28 FD",
    kPttOff,
};

// The radio hears `frames` (in any order) after what it had read before `act` ran.
template <typename Act>
::testing::AssertionResult act_reaches_radio(VirtualRadioProcess& radio, Act act,
                                             const std::vector<std::string>& frames) {
    const std::size_t before = radio.received_frames().size();
    act();
    for (const std::string& frame : frames)
        if (!radio_hears(radio, before, frame))
            return ::testing::AssertionFailure() << "the radio never heard " << frame;
    return ::testing::AssertionSuccess();
}

TEST(OperatorSession, FromTheFirstStartToTheNextStartThroughTuningTransmittingAndStationClicks) {
    using namespace screen;
    VirtualRadioProcess radio;
    ASSERT_TRUE(radio.ok());

    // First start in an empty directory: the store is seeded and the help text written.
    ProgramWindow first;  // its working directory serves every start of this session
    ASSERT_TRUE(opens(first));
    const std::filesystem::path workdir = first.workdir();
    EXPECT_EQ(memories_in(workdir), 23u);
    EXPECT_EQ(read_bytes(workdir / "info.txt"), kDefaultInfoText);
    first.request_close();
    ASSERT_EQ(first.wait_for_exit(), 0);
    EXPECT_EQ(settings_in(workdir).size(), 31u);

    // The port of the radio is chosen (a pseudo-terminal is not in the port list, so it is set
    // where the communication window would have kept it), and the program started again.
    ProgramWindow program(std::nullopt, {{"port_name", radio.port()}}, workdir);
    ASSERT_TRUE(opens(program));
    const auto burst = connect(program, radio);
    ASSERT_TRUE(burst) << "the connect button did not connect";
    ASSERT_TRUE(wait_until([&] { return received(radio, *burst).size() > kFirstBurst.size(); }, 3s));
    std::vector<std::string> heard = received(radio, *burst);
    heard.resize(kFirstBurst.size());
    EXPECT_EQ(heard, kFirstBurst);
    EXPECT_TRUE(shows(program, kLamp, lamp::kOnline));
    // Polling follows the burst: the frequency and the S-meter are asked for.
    EXPECT_TRUE(radio_hears(radio, *burst + kFirstBurst.size(), "FE FE 94 E0 03 FD"));
    EXPECT_TRUE(radio_hears(radio, *burst + kFirstBurst.size(), "FE FE 94 E0 15 02 FD"));

    // Tuning by 10 Hz steps: the wheel over the readout, then the arrow keys.
    EXPECT_TRUE(act_reaches_radio(radio, [&] { program.scroll(kReadout.x, kReadout.y, 1); },
                                  {"FE FE 94 E0 05 10 40 07 14 00 FD"}));
    EXPECT_TRUE(act_reaches_radio(radio, [&] { program.press_key("Up"); }, {"FE FE 94 E0 05 20 40 07 14 00 FD"}));
    EXPECT_TRUE(act_reaches_radio(radio, [&] { program.press_key("Down"); }, {"FE FE 94 E0 05 10 40 07 14 00 FD"}));

    // The radio's own dial: the program follows, and the next wheel step starts from there.
    program.move_pointer(kIdle.x, kIdle.y);
    const auto vfo_a_line = [&] {
        return region_of(program.capture(), kVfoABox.x, kVfoABox.y, kVfoABox.x + 160, kVfoABox.y + 26);
    };
    const std::vector<Rgb> before_dial = vfo_a_line();
    radio.control("dial 7050000");
    EXPECT_TRUE(wait_until([&] { return vfo_a_line() != before_dial; }, 6s)) << "the dial never showed";
    EXPECT_TRUE(act_reaches_radio(radio, [&] { program.scroll(kReadout.x, kReadout.y, 1); },
                                  {"FE FE 94 E0 05 10 00 05 07 00 FD"}));

    // Push-to-talk on the space bar, held: transmit, with the transmit meters, until released.
    program.move_pointer(kIdle.x, kIdle.y);
    EXPECT_TRUE(act_reaches_radio(radio, [&] { program.key_down("space"); }, {kPttOn}));
    EXPECT_TRUE(shows(program, kTxMeter, lamp::kOnline)) << "no transmit meter while transmitting";
    program.screenshot("transmitting.png");
    EXPECT_TRUE(act_reaches_radio(radio, [&] { program.key_up("space"); }, {kPttOff}));
    EXPECT_TRUE(wait_until([&] { return program.capture().at(kTxMeter.x, kTxMeter.y) != lamp::kOnline; }, 3s));

    // The station column: a band button (40 m, LSB), a memory (CHU Canada on 7 850 kHz, AM), then,
    // 10 Hz below it, the same memory offered as a probable station.
    EXPECT_TRUE(act_reaches_radio(radio, [&] { program.click(k40mBand.x, k40mBand.y); },
                                  {"FE FE 94 E0 05 00 00 10 07 00 FD", "FE FE 94 E0 06 00 01 FD"}));
    ASSERT_TRUE(select_tab(program, kMemoriesTab));
    EXPECT_TRUE(act_reaches_radio(radio, [&] { program.click(kChuMemory.x, kChuMemory.y); },
                                  {"FE FE 94 E0 05 00 00 85 07 00 FD", "FE FE 94 E0 06 02 01 FD"}));
    program.move_pointer(kReadout.x, kReadout.y);
    EXPECT_TRUE(act_reaches_radio(radio, [&] { program.press_key("Down"); }, {"FE FE 94 E0 05 90 99 84 07 00 FD"}));
    EXPECT_TRUE(act_reaches_radio(radio, [&] { program.click(kFirstProbable.x, kFirstProbable.y); },
                                  {"FE FE 94 E0 05 00 00 85 07 00 FD"}));
    program.screenshot("station_column.png");

    // The latch: with "LOCK" on, each press of the space bar turns transmission on or off. Each
    // press waits until the program knows the radio's new state: a transmit reading the radio gave
    // before it heard the command is never held off and undoes the press until the next poll's
    // answer, so the next press would go the wrong way; two answers later no such reading is left.
    program.click(kLock.x, kLock.y);
    EXPECT_TRUE(shows(program, kLock, kLockOn));
    program.move_pointer(kIdle.x, kIdle.y);
    const auto press_space = [&](bool transmit) {
        const std::size_t before = radio.frames().size();
        return act_reaches_radio(radio, [&] { program.press_key("space"); }, {transmit ? kPttOn : kPttOff}) &&
               radio_sends(radio, before, transmit ? "FE FE E0 94 1C 00 01 FD" : "FE FE E0 94 1C 00 00 FD", 2);
    };
    EXPECT_TRUE(press_space(true));
    EXPECT_TRUE(press_space(false));

    // Closing the window while transmitting puts the radio back to receive before the end.
    EXPECT_TRUE(press_space(true));
    const std::size_t before_close = radio.received_frames().size();
    program.request_close();
    EXPECT_EQ(program.wait_for_exit(), 0);
    EXPECT_TRUE(radio_hears(radio, before_close, kPttOff, 1s)) << "the radio was left transmitting";
    EXPECT_EQ(program.error_output(), "");

    const SettingsMap settings = settings_in(workdir);
    EXPECT_EQ(settings.size(), 31u);
    for (const auto& [key, value] : SettingsPairs{{"port_name", radio.port()},
                                                  {"frequency", "7850000"},
                                                  {"frequency_a", "7850000"},
                                                  {"mode", "AM"},
                                                  {"mode_a", "AM"},
                                                  {"vfo_step", "10"},
                                                  {"tx_lock", "1"}})
        EXPECT_EQ(settings.count(key) ? settings.at(key) : "(missing)", value) << key;

    // The next start is where this one ended: the latch on, and its burst tunes the radio to
    // 7 850 kHz AM.
    ProgramWindow next(std::nullopt, {}, workdir);
    ASSERT_TRUE(opens(next));
    EXPECT_TRUE(shows(next, kLock, kLockOn));
    const auto next_burst = connect(next, radio);
    ASSERT_TRUE(next_burst);
    ASSERT_TRUE(wait_until([&] { return received(radio, *next_burst).size() >= 3; }, 3s));
    heard = received(radio, *next_burst);
    EXPECT_EQ(heard[1], "FE FE 94 E0 05 00 00 85 07 00 FD");
    EXPECT_EQ(heard[2], "FE FE 94 E0 06 02 01 FD");
    next.request_close();
    EXPECT_EQ(next.wait_for_exit(), 0);
}

}  // namespace
