// Many connections and many lost links against the virtual transceiver leave nothing behind: no
// worker thread, no open descriptor, no memory that grows with the number of cycles.
#include <gtest/gtest.h>
#include <malloc.h>

#include <filesystem>
#include <optional>

#include "app/pump.hpp"
#include "app_fixture.hpp"
#include "app/radio_app.hpp"
#include "support/virtual_radio_process.hpp"
#include "support/wait.hpp"
#include "temp_workdir.hpp"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

constexpr const char* kHangUp = "Liaison série perdue";
constexpr const char* kSilence = "Liaison CAT perdue";

std::size_t entries_of(const char* directory) {
    std::size_t count = 0;
    for (const auto& entry : fs::directory_iterator(directory)) {
        (void)entry;
        ++count;
    }
    return count;
}

// What the process holds: threads, open descriptors and bytes taken from the allocator.
struct Holdings {
    std::size_t threads = entries_of("/proc/self/task");
    std::size_t descriptors = entries_of("/proc/self/fd");
    std::size_t heap = mallinfo2().uordblks;
};

class LinkCyclesTest : public ::testing::Test {
protected:
    void SetUp() override {
        app.emplace(no_ports());
        app->link.port_name = link_path;
        start_radio();
    }

    // No worker runs (a sanitizer may keep a thread of its own, so this is not simply one).
    bool no_worker() const { return entries_of("/proc/self/task") == idle_threads; }

    void TearDown() override { app->on_exit(); }

    void start_radio() {
        radio.emplace(std::vector<std::string>{"--link", link_path});
        ASSERT_TRUE(radio->ok());
    }

    void connect() {
        app->connect();
        ASSERT_TRUE(app->link.connected) << app->status_text;
    }

    // The worker has noticed and ended, and the window has taken the news and its reason.
    void expect_link_lost(const char* reason) {
        ASSERT_TRUE(wait_until([&] { pump(*app, Clock::now()); return !app->link.connected; }, 5s));
        EXPECT_TRUE(app->status_text.starts_with(reason)) << app->status_text;
    }

    // Threads and descriptors come back to what they were once the last worker has ended (it
    // ends by itself a little after a disconnect); the heap may keep what the allocator caches.
    void expect_back_to(const Holdings& before, std::size_t heap_room) {
        EXPECT_TRUE(wait_until([&] { return Holdings().threads <= before.threads; }, 3s))
            << Holdings().threads << " threads, " << before.threads << " before";
        EXPECT_TRUE(wait_until([&] { return Holdings().descriptors <= before.descriptors; }, 3s))
            << Holdings().descriptors << " descriptors, " << before.descriptors << " before";
        EXPECT_LT(Holdings().heap, before.heap + heap_room);
    }

    const std::size_t idle_threads = entries_of("/proc/self/task");
    TempWorkdir workdir;
    const std::string link_path = (workdir.path() / "ic7300").string();
    std::optional<RadioApp> app;
    std::optional<VirtualRadioProcess> radio;
};

TEST_F(LinkCyclesTest, HundredConnectionsLeaveNothingBehind) {
    // One cycle first, so that what the first connection sets up for good is counted as before.
    connect();
    app->disconnect();
    pump(*app, Clock::now());
    ASSERT_TRUE(wait_until([&] { return no_worker(); }, 3s));
    const Holdings before;

    for (int cycle = 0; cycle < 100; ++cycle) {
        SCOPED_TRACE(cycle);
        ASSERT_NO_FATAL_FAILURE(connect());
        pump(*app, Clock::now());
        app->disconnect();
        pump(*app, Clock::now());
        // Each worker writes what was queued (the burst, 20 ms apart), then ends by itself.
        ASSERT_TRUE(wait_until([&] { return no_worker(); }, 3s));
    }
    expect_back_to(before, 64 * 1024);
    // And the port is free for the next connection, which still works.
    connect();
    EXPECT_TRUE(wait_until([&] { return radio->received_frames().size() >= 19; }, 3s));
}

// The previous worker still holds the port, which it opened exclusively, for a moment after a
// disconnect: a connect right away waits for it rather than fail to open the port.
TEST_F(LinkCyclesTest, ConnectRightAfterADisconnectOpensThePort) {
    connect();
    ASSERT_TRUE(wait_until([&] { return radio->received_frames().size() >= 19; }, 3s));
    app->disconnect();
    connect();
    const auto burst_again = radio->received_frames().size() + 19;
    EXPECT_TRUE(wait_until([&] { return radio->received_frames().size() >= burst_again; }, 3s));
}

TEST_F(LinkCyclesTest, TwentyLostLinksLeaveNothingBehind) {
    connect();
    radio->control("hangup");
    ASSERT_TRUE(radio->wait_for_exit(2s));
    expect_link_lost(kHangUp);
    start_radio();
    ASSERT_TRUE(wait_until([&] { return no_worker(); }, 3s));
    const Holdings before;

    for (int cycle = 0; cycle < 20; ++cycle) {
        SCOPED_TRACE(cycle);
        ASSERT_NO_FATAL_FAILURE(connect());
        // Most radios vanish (the USB port goes); every fifth one falls silent, the port staying.
        if (cycle % 5 == 4) {
            radio->control("silent");
            ASSERT_NO_FATAL_FAILURE(expect_link_lost(kSilence));
            radio->control("talk");
        } else {
            radio->control("hangup");
            ASSERT_TRUE(radio->wait_for_exit(2s));
            ASSERT_NO_FATAL_FAILURE(expect_link_lost(kHangUp));
            radio.reset();
            ASSERT_NO_FATAL_FAILURE(start_radio());
        }
    }
    expect_back_to(before, 64 * 1024);
}

}  // namespace
