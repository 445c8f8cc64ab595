/*
 * Moves waiting key events, oldest first, into one frame's batch.
 */
#include "gui/key_queue.hpp"

#include <algorithm>

std::vector<KeyEvent> KeyQueue::for_next_frame() {
    std::vector<KeyEvent> batch;
    while (!waiting_.empty()) {
        const int key = waiting_.front().key;
        // With A down, B down, A up waiting, A up stays queued and opens the next batch.
        if (std::any_of(batch.begin(), batch.end(), [key](const KeyEvent& e) { return e.key == key; })) break;
        batch.push_back(waiting_.front());
        waiting_.pop_front();
    }
    return batch;
}
