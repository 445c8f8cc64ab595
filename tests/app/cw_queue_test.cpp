// How text reaches the radio's keyer: a chunk at a time, the next one only as the one being sent
// is about to end, each owned by whoever typed or sent it, and shown as it goes.
#include <gtest/gtest.h>

#include "app/cw_queue.hpp"
#include "comm/cw_text.hpp"

namespace {

using namespace std::chrono_literals;
using Clock = CwQueue::Clock;

constexpr int kWpm = 20;
const std::string kLong = "CQ CQ CQ DE F4ABC F4ABC F4ABC PSE K CQ CQ CQ DE F4ABC K";  // 55 characters

TEST(CwQueue, TheNextChunkGoesOnlyAsTheOneBeingSentIsAboutToEnd) {
    CwQueue queue;
    const Clock::time_point t0 = Clock::now();
    queue.add(kOperatorAtWindow, kLong);

    const auto first = queue.take_due_chunk(t0, kWpm);
    ASSERT_TRUE(first);
    EXPECT_EQ(*first, "CQ CQ CQ DE F4ABC F4ABC F4ABC ");
    const Clock::time_point first_end = t0 + civ::cw::send_time(*first, kWpm);
    EXPECT_EQ(queue.keyed_until(), first_end);
    EXPECT_FALSE(queue.take_due_chunk(t0 + 1s, kWpm)) << "a chunk ahead of time";

    const auto due = queue.next_due(t0 + 1s);
    ASSERT_TRUE(due);
    EXPECT_LE(*due, first_end - CwQueue::kFeedLead);
    const auto second = queue.take_due_chunk(first_end - CwQueue::kFeedLead, kWpm);
    ASSERT_TRUE(second);
    EXPECT_EQ(*second, "PSE K CQ CQ CQ DE F4ABC K");
    EXPECT_EQ(queue.keyed_until(), first_end + civ::cw::send_time(*second, kWpm)) << "starts when the first ends";
    EXPECT_FALSE(queue.waiting());
    EXPECT_FALSE(queue.take_due_chunk(first_end, kWpm));

    // Type-ahead: more text waits behind the two with the radio, and goes only once one has ended.
    queue.add(kOperatorAtWindow, "TU");
    EXPECT_FALSE(queue.take_due_chunk(first_end - 1ms, kWpm)) << "never more than one chunk ahead";
    EXPECT_EQ(queue.take_due_chunk(*queue.keyed_until() - CwQueue::kFeedLead, kWpm), "TU");

    EXPECT_TRUE(queue.active());
    queue.finish();
    EXPECT_FALSE(queue.active());
}

TEST(CwQueue, TextIsShownSentAndLeftAsTheEstimateGoes) {
    CwQueue queue;
    const Clock::time_point t0 = Clock::now();
    queue.add(kOperatorAtWindow, "PARIS PARIS");
    ASSERT_TRUE(queue.take_due_chunk(t0, kWpm));
    queue.add(kOperatorAtWindow, " TU");

    EXPECT_EQ(queue.progress(t0), (CwQueue::Progress{"", "PARIS PARIS TU"}));
    // At 20 WPM a dit lasts 60 ms: P takes 11 of them, then a gap of 3 and A's 5.
    EXPECT_EQ(queue.progress(t0 + 660ms).sent, "P");
    EXPECT_EQ(queue.progress(t0 + 659ms).sent, "");
    EXPECT_EQ(queue.progress(t0 + 1140ms), (CwQueue::Progress{"PA", "RIS PARIS TU"}));
    EXPECT_EQ(queue.next_due(t0 + 700ms), t0 + 1140ms) << "the display moves at the next character";

    const Clock::time_point end = *queue.keyed_until();
    EXPECT_EQ(queue.take_due_chunk(end, kWpm), " TU");
    EXPECT_EQ(queue.progress(end), (CwQueue::Progress{"PARIS PARIS", " TU"}));
    queue.clear();
    EXPECT_EQ(queue.progress(end), (CwQueue::Progress{}));
    EXPECT_FALSE(queue.active());
}

TEST(CwQueue, EachOwnersTextGoesInChunksOfItsOwn) {
    const TransmitOwner logger{7};
    CwQueue queue;
    const Clock::time_point t0 = Clock::now();
    queue.add(kOperatorAtWindow, "CQ ");
    queue.add(logger, "TEST ");
    queue.add(kOperatorAtWindow, "K");
    EXPECT_EQ(queue.owner(), kOperatorAtWindow);
    EXPECT_EQ(queue.take_due_chunk(t0, kWpm), "CQ ");

    // The logger leaves before its text went: only its text goes.
    EXPECT_FALSE(queue.drop_owner(logger));
    EXPECT_EQ(queue.take_due_chunk(*queue.keyed_until() - CwQueue::kFeedLead, kWpm), "K");

    CwQueue sending;
    sending.add(logger, "TEST");
    ASSERT_TRUE(sending.take_due_chunk(t0, kWpm));
    EXPECT_EQ(sending.owner(), logger);
    EXPECT_TRUE(sending.drop_owner(logger)) << "its text is with the radio: the keyer must stop";
}

}  // namespace
