// The link worker in real time, against the virtual transceiver on a pseudo-terminal. Timings are
// checked as averages with wide bounds: the machine may be busy with other work.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <thread>

#include "comm/serial_port.hpp"
#include "support/event_text.hpp"
#include "support/link_probe.hpp"
#include "support/virtual_radio_process.hpp"
#include "support/wait.hpp"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

const std::string kSMeterPoll = "FE FE 94 E0 15 02 FD";
const std::string kTransmitStatePoll = "FE FE 94 E0 1C 00 FD";
const std::vector<std::string> kSlowPolls = {
    "FE FE 94 E0 03 FD",       "FE FE 94 E0 04 FD",
    "FE FE 94 E0 0F FD",       "FE FE 94 E0 14 01 FD",    "FE FE 94 E0 14 02 FD",
    "FE FE 94 E0 14 03 FD",    "FE FE 94 E0 14 0A FD",    "FE FE 94 E0 14 0B FD",
    "FE FE 94 E0 14 0E FD",    "FE FE 94 E0 14 15 FD",    "FE FE 94 E0 16 02 FD",
    "FE FE 94 E0 11 FD",       "FE FE 94 E0 16 12 FD",    "FE FE 94 E0 1C 01 FD",
    "FE FE 94 E0 1A 05 00 60 FD", "FE FE 94 E0 1A 05 00 65 FD", "FE FE 94 E0 25 01 FD",
    "FE FE 94 E0 26 01 FD",
};
const std::vector<std::string> kTransmitMeterPolls = {
    "FE FE 94 E0 15 11 FD", "FE FE 94 E0 15 12 FD", "FE FE 94 E0 15 13 FD", "FE FE 94 E0 15 14 FD"};
const std::string kAfGainPoll = "FE FE 94 E0 14 01 FD";
const std::string kPttOn = "FE FE 94 E0 1C 00 01 FD";
const std::string kPttOff = "FE FE 94 E0 1C 00 00 FD";

bool is_slow_poll(const std::string& bytes) {
    return std::find(kSlowPolls.begin(), kSlowPolls.end(), bytes) != kSlowPolls.end();
}
bool is_transmit_meter_poll(const std::string& bytes) {
    return std::find(kTransmitMeterPolls.begin(), kTransmitMeterPolls.end(), bytes) != kTransmitMeterPolls.end();
}

std::vector<LoggedFrame> matching(const std::vector<LoggedFrame>& frames, bool (*keep)(const std::string&)) {
    std::vector<LoggedFrame> kept;
    for (const auto& frame : frames)
        if (keep(frame.bytes)) kept.push_back(frame);
    return kept;
}

std::vector<LoggedFrame> equal_to(const std::vector<LoggedFrame>& frames, const std::string& bytes) {
    std::vector<LoggedFrame> kept;
    for (const auto& frame : frames)
        if (frame.bytes == bytes) kept.push_back(frame);
    return kept;
}

// A level as its four BCD digits on the line: 128 -> "01 28".
std::string level_bcd(unsigned level) {
    char digits[8];
    std::snprintf(digits, sizeof digits, "%02u %02u", level / 100, level % 100);
    return digits;
}

// Average time between consecutive frames, in milliseconds.
double mean_gap_ms(const std::vector<LoggedFrame>& frames) {
    if (frames.size() < 2) return 0;
    return std::chrono::duration<double, std::milli>(frames.back().at - frames.front().at).count() /
           static_cast<double>(frames.size() - 1);
}

// Index of the first frame equal to `bytes` at or after `from`, or frames.size().
std::size_t find_frame(const std::vector<LoggedFrame>& frames, const std::string& bytes, std::size_t from = 0) {
    for (std::size_t i = from; i < frames.size(); ++i)
        if (frames[i].bytes == bytes) return i;
    return frames.size();
}

class LinkWorkerTest : public ::testing::Test {
protected:
    void start_radio(const std::vector<std::string>& options = {}) {
        radio = std::make_unique<VirtualRadioProcess>(options);
        ASSERT_TRUE(radio->ok());
    }
    void SetUp() override { start_radio(); }

    void start_link() {
        const auto started = probe.start(radio->port());
        ASSERT_TRUE(started.ok()) << started.error();
    }

    // Waits until the radio has read at least `count` frames accepted by `keep`.
    bool wait_for_received(std::size_t count, bool (*keep)(const std::string&), std::chrono::milliseconds limit) {
        return wait_until([&] { return matching(radio->received_frames(), keep).size() >= count; }, limit);
    }

    std::unique_ptr<VirtualRadioProcess> radio;
    LinkProbe probe;
};

bool any_frame(const std::string&) { return true; }
bool is_data_mode_command(const std::string& bytes) { return bytes.starts_with("FE FE 94 E0 1A 06 "); }
bool is_s_meter_poll(const std::string& bytes) { return bytes == kSMeterPoll; }
bool is_transmit_state_poll(const std::string& bytes) { return bytes == kTransmitStatePoll; }

TEST_F(LinkWorkerTest, ConnectBurstIsWrittenInOrderTwentyMillisecondsApartBeforeAnyPoll) {
    const std::vector<std::pair<LinkCommand, std::string>> burst = {
        {SelectVfo{false}, "FE FE 94 E0 07 00 FD"},
        {SetFrequency{14'074'000}, "FE FE 94 E0 05 00 40 07 14 00 FD"},
        {SetMode{ic7300::Mode::usb, 2}, "FE FE 94 E0 06 01 02 FD"},
        {SetDataMode{true}, "FE FE 94 E0 1A 06 01 02 FD"},  // with the filter of the SetMode
        {SetSplit{false}, "FE FE 94 E0 0F 00 FD"},
        {SetAfGain{80}, "FE FE 94 E0 14 01 00 80 FD"},
        {SetRfGain{255}, "FE FE 94 E0 14 02 02 55 FD"},
        {SetSquelch{0}, "FE FE 94 E0 14 03 00 00 FD"},
        {SetMicGain{128}, "FE FE 94 E0 14 0B 01 28 FD"},
        {SetRfPower{100}, "FE FE 94 E0 14 0A 01 00 FD"},
        {SetCompLevel{50}, "FE FE 94 E0 14 0E 00 50 FD"},
        {SetMonitorLevel{100}, "FE FE 94 E0 14 15 01 00 FD"},
        {SetPreamp{1}, "FE FE 94 E0 16 02 01 FD"},
        {SetAttenuator{false}, "FE FE 94 E0 11 00 FD"},
        {SetAgc{2}, "FE FE 94 E0 16 12 02 FD"},
        {SetTuner{false}, "FE FE 94 E0 1C 01 00 FD"},
        {SetUsbRxLevel{128}, "FE FE 94 E0 1A 05 00 60 01 28 FD"},
        {SetUsbTxLevel{128}, "FE FE 94 E0 1A 05 00 65 01 28 FD"},
        {SetPtt{false}, "FE FE 94 E0 1C 00 00 FD"},
    };
    for (const auto& [command, bytes] : burst) probe.send(command);
    start_link();

    ASSERT_TRUE(wait_for_received(burst.size() + 3, any_frame, 5s));
    const auto frames = radio->received_frames();
    for (std::size_t i = 0; i < burst.size(); ++i) EXPECT_EQ(frames[i].bytes, burst[i].second) << "command " << i + 1;
    // Every timer is due once the burst is over: the three polls follow in the loop's order.
    EXPECT_EQ(frames[burst.size()].bytes, kSMeterPoll);
    EXPECT_EQ(frames[burst.size() + 1].bytes, kTransmitStatePoll);
    EXPECT_EQ(frames[burst.size() + 2].bytes, kSlowPolls[0]);

    const std::vector<LoggedFrame> commands(frames.begin(), frames.begin() + static_cast<std::ptrdiff_t>(burst.size()));
    EXPECT_GE(mean_gap_ms(commands), 19.0);
    EXPECT_LE(mean_gap_ms(commands), 45.0);
}

TEST_F(LinkWorkerTest, ReceivingPollsTheSMeterTransmitStateAndSlowCycleOnSchedule) {
    start_link();
    ASSERT_TRUE(wait_for_received(kSlowPolls.size() + 2, is_slow_poll, 8s));
    const auto frames = radio->received_frames();

    const auto slow = matching(frames, is_slow_poll);
    for (std::size_t i = 0; i < slow.size(); ++i)
        EXPECT_EQ(slow[i].bytes, kSlowPolls[i % kSlowPolls.size()]) << "slow poll " << i;
    EXPECT_TRUE(matching(frames, is_transmit_meter_poll).empty());

    const double s_meter_gap = mean_gap_ms(matching(frames, is_s_meter_poll));
    const double transmit_state_gap = mean_gap_ms(matching(frames, is_transmit_state_poll));
    const double slow_gap = mean_gap_ms(slow);
    EXPECT_GE(s_meter_gap, 39.0);
    EXPECT_LE(s_meter_gap, 80.0);
    EXPECT_GE(transmit_state_gap, 79.0);
    EXPECT_LE(transmit_state_gap, 140.0);
    EXPECT_GE(slow_gap, 149.0);
    EXPECT_LE(slow_gap, 230.0);

    // The radio's answers come back as events, each with its repaint.
    EXPECT_TRUE(probe.wait_for(is<MeterRead>, 1s));
    EXPECT_TRUE(probe.wait_for(is<UsbTxLevelRead>, 1s));
}

TEST_F(LinkWorkerTest, TransmittingPollsOnlyTheFourMetersAndTheTransmitState) {
    start_link();
    ASSERT_TRUE(wait_for_received(3, is_slow_poll, 5s));
    probe.send(SetPtt{true});
    ASSERT_TRUE(wait_until([&] {
        const auto frames = radio->received_frames();
        const std::vector<LoggedFrame> after(frames.begin() + static_cast<std::ptrdiff_t>(find_frame(frames, kPttOn)), frames.end());
        return matching(after, is_transmit_meter_poll).size() >= 13;
    }, 5s));
    probe.send(SetPtt{false});
    ASSERT_TRUE(wait_until([&] {
        const auto frames = radio->received_frames();
        const std::size_t off = find_frame(frames, kPttOff);
        return off < frames.size() && find_frame(frames, kSMeterPoll, off) < frames.size() &&
               matching({frames.begin() + static_cast<std::ptrdiff_t>(off), frames.end()}, is_slow_poll).size() >= 1;
    }, 5s));

    const auto frames = radio->received_frames();
    const std::size_t on = find_frame(frames, kPttOn);
    const std::size_t off = find_frame(frames, kPttOff, on);
    const std::vector<LoggedFrame> before(frames.begin(), frames.begin() + static_cast<std::ptrdiff_t>(on));
    const std::vector<LoggedFrame> during(frames.begin() + static_cast<std::ptrdiff_t>(on) + 1,
                                          frames.begin() + static_cast<std::ptrdiff_t>(off));
    const std::vector<LoggedFrame> after(frames.begin() + static_cast<std::ptrdiff_t>(off) + 1, frames.end());

    // A transmit-state answer the radio gave just before it obeyed still says receive, and turns
    // the schedule back to receive for a round: an S-meter poll may come until the radio first
    // answers that it transmits (seen on a busy machine), never after.
    const auto all = radio->frames();
    const auto keyed = std::find_if(all.begin(), all.end(), [&](const LoggedFrame& f) {
        return !f.received && f.bytes == "FE FE E0 94 1C 00 01 FD" && f.at >= frames[on].at;
    });
    ASSERT_NE(keyed, all.end());
    for (const auto& frame : during) {
        if (frame.bytes == kSMeterPoll && frame.at <= keyed->at) continue;
        EXPECT_TRUE(is_transmit_meter_poll(frame.bytes) || frame.bytes == kTransmitStatePoll) << frame.bytes;
    }
    const auto meters = matching(during, is_transmit_meter_poll);
    for (std::size_t i = 0; i < meters.size(); ++i)
        EXPECT_EQ(meters[i].bytes, kTransmitMeterPolls[i % kTransmitMeterPolls.size()]) << "meter poll " << i;
    EXPECT_GE(mean_gap_ms(meters), 39.0);
    EXPECT_LE(mean_gap_ms(meters), 80.0);
    const double transmit_state_gap = mean_gap_ms(equal_to(during, kTransmitStatePoll));
    EXPECT_GE(transmit_state_gap, 79.0);
    EXPECT_LE(transmit_state_gap, 140.0);

    // Back to receive, the slow cycle resumes where it stopped.
    const auto last_slow = matching(before, is_slow_poll).back().bytes;
    const auto next_slow = matching(after, is_slow_poll).front().bytes;
    const auto position = std::find(kSlowPolls.begin(), kSlowPolls.end(), last_slow) - kSlowPolls.begin();
    EXPECT_EQ(next_slow, kSlowPolls[(static_cast<std::size_t>(position) + 1) % kSlowPolls.size()]);

    EXPECT_TRUE(probe.wait_for([](const LinkEvent& e) { return is<MeterRead>(e) && std::get<MeterRead>(e).meter == 0x11; }, 1s));
}

TEST_F(LinkWorkerTest, TransmitStateReplyAloneSwitchesToTheTransmitMeters) {
    start_link();
    ASSERT_TRUE(probe.wait_for(is<TxRead>, 2s));
    radio->control("ptt on");  // the operator keys the transceiver itself
    ASSERT_TRUE(probe.wait_for([](const LinkEvent& e) { return is<TxRead>(e) && std::get<TxRead>(e).on; }, 2s));
    EXPECT_TRUE(wait_for_received(4, is_transmit_meter_poll, 2s));
    EXPECT_EQ(find_frame(radio->received_frames(), kPttOn), radio->received_frames().size());
}

TEST_F(LinkWorkerTest, DataModeOnCarriesTheRememberedFilterOrFilterOne) {
    probe.send(SetMode{ic7300::Mode::lsb, 2});
    probe.send(SetDataMode{true});
    start_link();
    ASSERT_TRUE(wait_for_received(3, any_frame, 3s));
    auto frames = radio->received_frames();
    EXPECT_EQ(frames[0].bytes, "FE FE 94 E0 06 00 02 FD");
    EXPECT_EQ(frames[1].bytes, "FE FE 94 E0 1A 06 01 02 FD");
    probe.disconnect(false);
    ASSERT_TRUE(probe.wait_until_ended(1s));

    // A fresh worker on the same port remembers nothing from the previous one.
    LinkProbe second;
    second.send(SetDataMode{true});
    const auto started = second.start(radio->port());
    ASSERT_TRUE(started.ok()) << started.error();
    // The radio may still be reading the first worker's last polls, so its command is found by kind.
    ASSERT_TRUE(wait_for_received(2, is_data_mode_command, 3s));
    EXPECT_EQ(matching(radio->received_frames(), is_data_mode_command)[1].bytes, "FE FE 94 E0 1A 06 01 01 FD");
    second.disconnect(false);
    EXPECT_TRUE(second.wait_until_ended(1s));
}

TEST_F(LinkWorkerTest, BroadcastsFromTheRadioBecomeEvents) {
    start_link();
    ASSERT_TRUE(probe.wait_for(is<TxRead>, 2s));
    radio->control("dial 7100000");
    EXPECT_TRUE(probe.wait_for([](const LinkEvent& e) { return event_text(e) == "Frequency 7100000"; }, 3s));
    // The broadcast has no data-mode byte: the worker's own flag (off, never set) fills it in.
    radio->control("mode 3 2");
    EXPECT_TRUE(probe.wait_for([](const LinkEvent& e) { return event_text(e) == "Mode 3 filter 2 data off"; }, 2s));
}

// Older firmware refuses to read the VFO not selected: the link stops asking for the rest of the
// connection rather than once every turn of the slow cycle.
TEST_F(LinkWorkerTest, OlderFirmwareIsAskedForTheOtherVfoOnce) {
    const std::string other_frequency_poll = kSlowPolls[16], other_mode_poll = kSlowPolls[17];
    radio->control("firmware old");
    start_link();
    ASSERT_TRUE(probe.wait_for(is<OtherVfoRefused>, 5s));
    // The cycle comes round once more after the refusal, to where it would ask again.
    ASSERT_TRUE(wait_until([&] { return equal_to(radio->received_frames(), kSlowPolls[0]).size() >= 3; }, 8s));
    const auto frames = radio->received_frames();
    EXPECT_EQ(equal_to(frames, other_frequency_poll).size(), 1u);
    // Asked before the refusal was read only on a machine too busy to read it within 150 ms.
    EXPECT_LE(equal_to(frames, other_mode_poll).size(), 1u);
}

TEST_F(LinkWorkerTest, SilentRadioLosesTheLinkAfterTwoAndAHalfSeconds) {
    start_radio({"--silent"});
    const auto started_at = Clock::now();
    start_link();
    const auto lost = probe.wait_for(is<LinkLost>, 6s);
    ASSERT_TRUE(lost);
    EXPECT_EQ(std::get<LinkLost>(lost->event).text,
              "Liaison CAT perdue : l'émetteur ne répond plus (hors tension ou câble déconnecté)");
    EXPECT_GE(lost->at - started_at, 2500ms);
    EXPECT_LE(lost->at - started_at, 3500ms);
    EXPECT_EQ(probe.seen().size(), 1u);

    // The worker has ended and let go of the port.
    ASSERT_TRUE(probe.wait_until_ended(1s));
    EXPECT_TRUE(open_serial_port(radio->port(), 115200, 10ms).ok());
}

TEST_F(LinkWorkerTest, RadioFallingSilentLosesTheLinkTwoAndAHalfSecondsAfterItsLastFrame) {
    start_link();
    ASSERT_TRUE(probe.wait_for(is<TxRead>, 2s));
    radio->control("silent");
    const auto lost = probe.wait_for(is<LinkLost>, 6s);
    ASSERT_TRUE(lost);
    EXPECT_EQ(std::get<LinkLost>(lost->event).text, kCatLostText);
    const auto frames = radio->frames();
    const auto last_sent = std::find_if(frames.rbegin(), frames.rend(), [](const LoggedFrame& f) { return !f.received; });
    ASSERT_NE(last_sent, frames.rend());
    EXPECT_GE(lost->at - last_sent->at, 2500ms);
    EXPECT_LE(lost->at - last_sent->at, 3500ms);
    EXPECT_TRUE(is<LinkLost>(probe.seen().back().event));
}

TEST_F(LinkWorkerTest, HungUpLineLosesTheLinkOnceWithTheSerialText) {
    start_link();
    ASSERT_TRUE(probe.wait_for(is<TxRead>, 2s));
    radio->control("hangup");
    const auto lost = probe.wait_for(is<LinkLost>, 2s);  // well before the watchdog could fire
    ASSERT_TRUE(lost);
    EXPECT_EQ(std::get<LinkLost>(lost->event).text, "Liaison série perdue : Input/output error (os error 5)");

    ASSERT_TRUE(probe.wait_until_ended(1s));
    const auto& seen = probe.seen();
    EXPECT_EQ(std::count_if(seen.begin(), seen.end(), [](const SeenEvent& s) { return is<LinkLost>(s.event); }), 1);
    EXPECT_TRUE(is<LinkLost>(seen.back().event));
}

TEST_F(LinkWorkerTest, StopFlagEndsTheWorkerQuietlyAfterWritingTheQueuedPttOff) {
    start_link();
    probe.send(SetPtt{true});
    ASSERT_TRUE(wait_for_received(2, is_transmit_meter_poll, 3s));

    probe.disconnect(true);
    ASSERT_TRUE(probe.wait_until_ended(500ms));
    EXPECT_TRUE(wait_until([&] {
        const auto frames = radio->received_frames();
        return find_frame(frames, kPttOff, find_frame(frames, kPttOn)) < frames.size();
    }, 1s));
    for (const auto& seen : probe.seen()) EXPECT_FALSE(is<LinkLost>(seen.event));
    EXPECT_TRUE(open_serial_port(radio->port(), 115200, 10ms).ok());
}

// The limit counts from the keying that started the transmission: keying again while on the air
// does not extend it. Receive is written at the limit and the interface told; a new keying starts
// a new count.
TEST_F(LinkWorkerTest, TransmitLimitWritesReceiveAtTheLimitCountedFromTheFirstKeying) {
    start_link();
    probe.send(SetTransmitLimit{1});
    probe.send(SetPtt{true});
    ASSERT_TRUE(wait_for_received(1, [](const std::string& b) { return b == kPttOn; }, 2s));
    std::this_thread::sleep_for(500ms);
    probe.send(SetPtt{true});
    const auto timed_out = probe.wait_for(is<TransmitTimedOut>, 3s);
    ASSERT_TRUE(timed_out);
    EXPECT_EQ(std::get<TransmitTimedOut>(timed_out->event).limit_seconds, 1u);

    std::vector<LoggedFrame> frames;
    std::size_t on = 0, off = 0;
    ASSERT_TRUE(wait_until([&] {
        frames = radio->received_frames();
        on = find_frame(frames, kPttOn);
        off = find_frame(frames, kPttOff, on);
        return off < frames.size();
    }, 1s));
    const auto keyed_for = frames[off].at - frames[on].at;
    EXPECT_GE(keyed_for, 950ms);
    EXPECT_LT(keyed_for, 1400ms);

    probe.send(SetPtt{true});
    ASSERT_TRUE(wait_until([&] {
        const auto& seen = probe.seen();
        return std::count_if(seen.begin(), seen.end(), [](const SeenEvent& e) { return is<TransmitTimedOut>(e.event); }) == 2;
    }, 3s));
    EXPECT_TRUE(wait_until([&] {
        frames = radio->received_frames();
        return find_frame(frames, kPttOff, find_frame(frames, kPttOn, off)) < frames.size();
    }, 1s)) << "no second time-out";
}

TEST_F(LinkWorkerTest, SliderDraggedForFourSecondsKeepsTheLinkAndLeavesTheLastValue) {
    start_link();
    ASSERT_TRUE(probe.wait_for(is<TxRead>, 2s));

    // One new AF value in every frame at 60 frames/s, as a slider follows the pointer.
    const auto frame_period = std::chrono::microseconds(16'667);
    const auto drag_start = Clock::now();
    std::uint8_t value = 0;
    for (int frame = 0; Clock::now() - drag_start < 4s; ++frame) {
        value = static_cast<std::uint8_t>(frame * 3 % 256);
        probe.send(SetAfGain{value});
        std::this_thread::sleep_until(drag_start + (frame + 1) * frame_period);
    }
    const auto drag_end = Clock::now();
    const auto last_value = [&](const LinkEvent& e) { return is<AfGainRead>(e) && std::get<AfGainRead>(e).level == value; };
    const auto reported = probe.wait_for(last_value, 4s);  // the slow cycle re-reads AF every 2.55 s
    for (const auto& seen : probe.seen()) ASSERT_FALSE(is<LinkLost>(seen.event)) << event_text(seen.event);
    ASSERT_TRUE(reported);
    EXPECT_GT(reported->at, drag_end);

    // The radio was polled all along, and the last AF value it was given is the last one sent.
    const auto frames = radio->received_frames();
    auto previous_poll = drag_start;
    for (const auto& poll : equal_to(frames, kSMeterPoll)) {
        if (poll.at < drag_start || poll.at > drag_end) continue;
        EXPECT_LT(poll.at - previous_poll, 500ms);
        previous_poll = poll.at;
    }
    EXPECT_LT(drag_end - previous_poll, 500ms);
    const auto last_af = std::find_if(frames.rbegin(), frames.rend(), [](const LoggedFrame& f) {
        return f.bytes.rfind("FE FE 94 E0 14 01 ", 0) == 0 && f.bytes.size() > kAfGainPoll.size();
    });
    ASSERT_NE(last_af, frames.rend());
    EXPECT_EQ(last_af->bytes, "FE FE 94 E0 14 01 " + level_bcd(value) + " FD");
}

TEST_F(LinkWorkerTest, EveryDeliveredEventRequestsOneRepaint) {
    start_link();
    ASSERT_TRUE(wait_for_received(4, is_slow_poll, 3s));
    probe.disconnect(false);
    ASSERT_TRUE(probe.wait_until_ended(1s));
    const auto delivered = probe.seen().size();
    EXPECT_GT(delivered, 0u);
    EXPECT_EQ(probe.repaints(), static_cast<int>(delivered));
}

TEST_F(LinkWorkerTest, EventsWithoutReceiverRequestNoRepaint) {
    probe.release_events();
    start_link();
    // Replies keep coming and are decoded, but every send fails.
    ASSERT_TRUE(wait_until([&] {
        const auto frames = radio->frames();
        return std::count_if(frames.begin(), frames.end(), [](const LoggedFrame& f) { return !f.received; }) >= 10;
    }, 3s));
    probe.disconnect(false);
    ASSERT_TRUE(probe.wait_until_ended(1s));
    EXPECT_EQ(probe.repaints(), 0);
}

TEST(StartLink, MissingPortIsAnOpenErrorAndReleasesTheChannelEnds) {
    auto [command_sender, command_receiver] = make_channel<LinkCommand>();
    auto [event_sender, event_receiver] = make_channel<LinkEvent>();
    auto started = start_link("/dev/kestrin-no-such-port", 115200, std::move(command_receiver),
                              std::move(event_sender), std::make_shared<StopSignal>(), [] {});
    ASSERT_FALSE(started.ok());
    EXPECT_EQ(started.error(), "Erreur d'ouverture: No such file or directory (os error 2)");
    EXPECT_FALSE(command_sender.send(SetPtt{false}));
    EXPECT_TRUE(event_receiver.senders_gone());
}

}  // namespace
