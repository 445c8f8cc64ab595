#pragma once
// Dear ImGui reads only whether a key or a mouse button is down when a frame starts, so a change
// undone before the next frame (a quick tap, several taps or clicks in a row, input sent by another
// program) would be seen once or not at all. Key and button events therefore wait in a queue and
// reach the interface in order, at most one change per key (or button) in each frame.
#include <algorithm>
#include <deque>
#include <vector>

struct KeyEvent {
    int key;
    bool pressed;
    int scancode = 0;  // as the window system gave them, for the toolkit's keyboard layout and modifiers
    int mods = 0;
    bool operator==(const KeyEvent&) const = default;
};

// A mouse button, with where the pointer was: the next click may be somewhere else by the time
// this one reaches a frame.
struct ButtonEvent {
    int key;  // the button
    bool pressed;
    float x, y;
    bool operator==(const ButtonEvent&) const = default;
};

template <typename Event>
class InputQueue {
public:
    void push(Event event) { waiting_.push_back(event); }

    // The events the next frame takes: from the oldest, up to the first event of a key that has
    // already changed in this batch.
    std::vector<Event> for_next_frame() {
        std::vector<Event> batch;
        while (!waiting_.empty()) {
            const int key = waiting_.front().key;
            if (std::any_of(batch.begin(), batch.end(), [key](const Event& e) { return e.key == key; })) break;
            batch.push_back(waiting_.front());
            waiting_.pop_front();
        }
        return batch;
    }

    bool empty() const { return waiting_.empty(); }

private:
    std::deque<Event> waiting_;
};

using KeyQueue = InputQueue<KeyEvent>;
using ButtonQueue = InputQueue<ButtonEvent>;
