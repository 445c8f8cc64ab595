// Keys typed faster than frames are drawn reach the interface one change per key and frame.
#include <gtest/gtest.h>

#include "gui/key_queue.hpp"

namespace {
// Pushes key changes into a KeyQueue and checks how successive calls of for_next_frame split them
// up, so that a press and release made between two frames both reach the interface.
constexpr int kSpace = 32, kUp = 265, kLeft = 263;
}

TEST(KeyQueueTest, EachFrameTakesAtMostOneChangePerKeyInOrder) {
    KeyQueue queue;
    for (const KeyEvent e : {KeyEvent{kUp, true}, KeyEvent{kUp, false}, KeyEvent{kLeft, true}, KeyEvent{kUp, true},
                             KeyEvent{kLeft, false}, KeyEvent{kUp, false}})
        queue.push(e);
    // A frame's batch ends at the first key that repeats: the release of kUp waits, and so does
    // the press of kLeft queued behind it, which keeps the order typed.
    EXPECT_EQ(queue.for_next_frame(), (std::vector<KeyEvent>{{kUp, true}}));
    EXPECT_EQ(queue.for_next_frame(), (std::vector<KeyEvent>{{kUp, false}, {kLeft, true}}));
    EXPECT_EQ(queue.for_next_frame(), (std::vector<KeyEvent>{{kUp, true}, {kLeft, false}}));
    EXPECT_EQ(queue.for_next_frame(), (std::vector<KeyEvent>{{kUp, false}}));
    EXPECT_TRUE(queue.empty());
    EXPECT_TRUE(queue.for_next_frame().empty());
}

TEST(KeyQueueTest, KeysOfOneChordArriveTogether) {
    KeyQueue queue;
    queue.push({kSpace, true});
    queue.push({kUp, true});
    EXPECT_EQ(queue.for_next_frame(), (std::vector<KeyEvent>{{kSpace, true}, {kUp, true}}));
}
