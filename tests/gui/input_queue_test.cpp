// Keys typed and clicks made faster than frames are drawn reach the interface one change per key
// (or button) and frame.
#include <gtest/gtest.h>

#include "gui/input_queue.hpp"

namespace {
constexpr int kSpace = 32, kUp = 265, kLeft = 263;
constexpr int kLeftButton = 0;
}

TEST(KeyQueueTest, EachFrameTakesAtMostOneChangePerKeyInOrder) {
    KeyQueue queue;
    for (const KeyEvent e : {KeyEvent{kUp, true}, KeyEvent{kUp, false}, KeyEvent{kLeft, true}, KeyEvent{kUp, true},
                             KeyEvent{kLeft, false}, KeyEvent{kUp, false}})
        queue.push(e);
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

// Two clicks before the next frame: each press and each release gets a frame of its own, at the
// place it was made, so the second click is not lost.
TEST(InputQueueTest, TwoQuickClicksAreTwoClicksWhereTheyWereMade) {
    ButtonQueue queue;
    const ButtonEvent clicks[] = {{kLeftButton, true, 10, 20}, {kLeftButton, false, 10, 20},
                                  {kLeftButton, true, 300, 40}, {kLeftButton, false, 300, 40}};
    for (const ButtonEvent& e : clicks) queue.push(e);
    for (const ButtonEvent& e : clicks) EXPECT_EQ(queue.for_next_frame(), std::vector<ButtonEvent>{e});
    EXPECT_TRUE(queue.empty());
}
