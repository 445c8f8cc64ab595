// How the link worker waits: until the next poll is due, cut short only by a command or the stop.
// Its port never answers and logs every write and wait, so the order of what happened is checked,
// never how long it took.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <thread>

#include "comm/link_worker.hpp"
#include "support/silent_port.hpp"
#include "support/wait.hpp"

namespace {

using namespace std::chrono_literals;

const std::string kSMeterPoll = "FE FE 94 E0 15 02 FD";
const std::string kAfGain80 = "FE FE 94 E0 14 01 00 80 FD";
const std::string kPttOn = "FE FE 94 E0 1C 00 01 FD";
const std::string kPttOff = "FE FE 94 E0 1C 00 00 FD";

bool is_write(const SilentPort::Entry& entry) { return !entry.written.empty(); }

// Waits the worker asked to last a while (a wait of 0 only looks for bytes waiting).
long waits_for_a_while(const std::vector<SilentPort::Entry>& entries) {
    return std::count_if(entries.begin(), entries.end(), [](const auto& entry) {
        return !is_write(entry) && entry.limit > std::chrono::milliseconds(0);
    });
}

std::size_t count_written(const std::vector<SilentPort::Entry>& entries, const std::string& bytes) {
    return static_cast<std::size_t>(
        std::count_if(entries.begin(), entries.end(), [&](const auto& entry) { return entry.written == bytes; }));
}

class LinkWorkerWakeupTest : public ::testing::Test {
protected:
    LinkWorkerWakeupTest() {
        auto [command_sender, command_receiver] = make_channel<LinkCommand>();
        commands.emplace(std::move(command_sender));
        worker_commands.emplace(std::move(command_receiver));
    }

    void start(SilentPort::Waits waits) {
        auto wakeup = Wakeup::create();
        ASSERT_TRUE(wakeup.ok()) << wakeup.error();
        auto [event_sender, event_receiver] = make_channel<LinkEvent>();
        events.emplace(std::move(event_receiver));
        worker.emplace(std::make_unique<SilentPort>(log, waits), std::move(wakeup).value(),
                       std::move(*worker_commands), std::move(event_sender), stop, [] {});
        thread = std::thread([this] { worker->run(); });
    }

    void stop_worker() {
        stop->raise();
        if (thread.joinable()) thread.join();
    }
    void TearDown() override { stop_worker(); }

    bool wait_for_written(std::size_t count, const std::string& bytes) {
        return wait_until([&] { return count_written(log->entries(), bytes) >= count; }, 5s);
    }

    std::shared_ptr<SilentPort::Log> log = std::make_shared<SilentPort::Log>();
    StopFlag stop = std::make_shared<StopSignal>();
    std::optional<Sender<LinkCommand>> commands;
    std::optional<Receiver<LinkCommand>> worker_commands;
    std::optional<Receiver<LinkEvent>> events;
    std::optional<LinkWorker> worker;
    std::thread thread;
};

TEST_F(LinkWorkerWakeupTest, CommandSentWhileTheWorkerWaitsEndsTheWaitAndIsWrittenFirst) {
    start(SilentPort::Waits::held);
    ASSERT_TRUE(wait_until([&] { return log->waiting(); }, 5s));
    commands->send(SetAfGain{80});
    ASSERT_TRUE(wait_for_written(1, kAfGain80));
    ASSERT_TRUE(wait_until([&] { return log->waiting(); }, 5s));
    stop_worker();

    // Polls may come before the first wait on a busy machine.
    const auto entries = log->entries();
    const auto command = std::find_if(entries.begin(), entries.end(), [](const auto& e) { return e.written == kAfGain80; });
    ASSERT_NE(command, entries.begin());
    EXPECT_FALSE(is_write(command[-1]));
    EXPECT_TRUE(command[-1].woken);
    // Then it waits again, and only the stop ends that wait: the command's wake-up is spent.
    EXPECT_EQ(waits_for_a_while(entries), 2);
}

TEST_F(LinkWorkerWakeupTest, StopRaisedWhileTheWorkerWaitsEndsItAtOnce) {
    start(SilentPort::Waits::held);
    ASSERT_TRUE(wait_until([&] { return log->waiting(); }, 5s));
    stop_worker();

    // Polls may come first on a busy machine; the one wait is the stop's.
    const auto entries = log->entries();
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ(waits_for_a_while(entries), 1);
    EXPECT_FALSE(is_write(entries.back()));
    EXPECT_TRUE(entries.back().woken);
}

TEST_F(LinkWorkerWakeupTest, CommandLeftForTheNextRoundIsNotHeldBackByAWait) {
    // Two switches of the transmitter are never merged, and one kind is written once a round.
    commands->send(SetPtt{true});
    commands->send(SetPtt{false});
    start(SilentPort::Waits::held);
    ASSERT_TRUE(wait_for_written(1, kPttOff));

    std::vector<std::string> written;
    for (const auto& entry : log->entries())
        if (is_write(entry)) written.push_back(entry.written);
    EXPECT_EQ(written, (std::vector<std::string>{kPttOn, kPttOff}));
}

TEST_F(LinkWorkerWakeupTest, IdleWorkerWakesOnlyWhenAPollIsDue) {
    start(SilentPort::Waits::as_asked);
    ASSERT_TRUE(wait_for_written(8, kSMeterPoll));
    stop_worker();

    const auto entries = log->entries();
    std::size_t waits = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (is_write(entries[i])) continue;
        ++waits;
        EXPECT_LE(entries[i].limit, LinkWorker::kFastPeriod) << "wait " << i;
        if (i + 1 == entries.size()) continue;  // the one the stop may have ended
        // Nothing else cuts a wait short, and each one runs out when a poll is due.
        EXPECT_FALSE(entries[i].woken) << "wait " << i;
        EXPECT_TRUE(is_write(entries[i + 1])) << "wait " << i;
    }
    EXPECT_GE(waits, 8u);
}

}  // namespace
