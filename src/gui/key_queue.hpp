#pragma once
// Dear ImGui reads only whether a key is down when a frame starts, so keys pressed and released
// between two frames (a quick tap, several taps in a row, keys sent by another program) would be
// seen once or not at all. Key events therefore wait in this queue and reach the interface in
// order, at most one change per key in each frame.
#include <deque>
#include <vector>

struct KeyEvent {
    int key;
    bool pressed;
    bool operator==(const KeyEvent&) const = default;
};

class KeyQueue {
public:
    void push(KeyEvent event) { waiting_.push_back(event); }
    // The events the next frame takes: from the oldest, up to the first event of a key that has
    // already changed in this batch.
    std::vector<KeyEvent> for_next_frame();
    bool empty() const { return waiting_.empty(); }

private:
    std::deque<KeyEvent> waiting_;
};
