#pragma once
// Text on its way to the radio's keyer. The radio never says when it has sent a text, so the queue
// keeps an estimate of when each chunk it handed over ends, and hands over the next chunk (at most
// 30 characters, cut at a word) only when the one being sent is about to end: the radio never
// holds more than the rest of one chunk and the next, so a stop is heard at once and nothing
// much is lost when the program stops feeding it.
#include <chrono>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "app/transmission.hpp"

class CwQueue {
public:
    using Clock = std::chrono::steady_clock;
    // The next chunk goes this long before the one being sent ends by the estimate: enough for a
    // window that is slow to draw and for the frame's way through the link, short enough that the
    // radio holds little.
    static constexpr auto kFeedLead = std::chrono::milliseconds(1000);

    // Queues text the keyer can send (see civ::cw::read_cw_text), behind whatever waits.
    void add(TransmitOwner owner, std::string_view text);
    // The chunk to hand to the radio now, if one is due; from then on it counts as sent at `wpm`.
    std::optional<std::string> take_due_chunk(Clock::time_point now, int wpm);
    // Forgets everything, the estimate included: the radio must be told to stop.
    void clear();
    // Removes what `owner` queued. True when text of theirs was already handed to the radio: the
    // caller then stops the keyer.
    bool drop_owner(const TransmitOwner& owner);

    // Text waits, or the radio may still be sending what it was handed.
    bool active() const { return !waiting_.empty() || keyed_until_.has_value(); }
    bool waiting() const { return !waiting_.empty(); }
    // Who sent the text the radio is sending, or the next to be sent.
    std::optional<TransmitOwner> owner() const;
    // When the last chunk handed over ends by the estimate, until finish() or clear().
    std::optional<Clock::time_point> keyed_until() const { return keyed_until_; }
    // The radio has finished by the estimate and its readings: the queue is idle again.
    void finish() { keyed_until_.reset(); }

    // When the queue next needs a look: a chunk falls due or a character ends (the display moves).
    std::optional<Clock::time_point> next_due(Clock::time_point now) const;

    // What the window shows: the last characters sent, then what the radio holds and what waits.
    struct Progress {
        std::string sent;
        std::string left;
        bool operator==(const Progress&) const = default;
    };
    Progress progress(Clock::time_point now) const;

private:
    struct Segment {
        TransmitOwner owner;
        std::string text;
    };
    struct Chunk {
        TransmitOwner owner;
        std::string text;
        Clock::time_point start, end;
        int wpm;
        // Characters of `text` the radio has sent by `now`.
        std::size_t sent_by(Clock::time_point now) const;
        // When the next of them ends.
        std::optional<Clock::time_point> next_character_end(Clock::time_point now) const;
    };
    // Moves the chunks that have ended into what the display keeps of the text sent.
    void settle(Clock::time_point now);

    std::deque<Segment> waiting_;
    std::deque<Chunk> on_air_;  // at most two: the one being sent and the next
    std::optional<Clock::time_point> keyed_until_;
    std::string sent_;  // the latest characters sent, for the display
};
