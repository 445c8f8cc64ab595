/*
 * Moves text through three stages: waiting_ by owner, on_air_ as timed chunks, and sent_ for
 * display. take_due_chunk drives the moves and first settles chunks whose estimated end has
 * passed. The const queries take the current time and work from the same estimates without moving
 * anything, so they stay right between feeds.
 */
#include "app/cw_queue.hpp"

#include <algorithm>

#include "comm/cw_text.hpp"

namespace {

// How much of the text sent the window keeps in view.
constexpr std::size_t kSentShown = 40;

}  // namespace

void CwQueue::add(TransmitOwner owner, std::string_view text) {
    if (text.empty()) return;
    // Only the last segment may grow: joining an earlier one would overtake another owner's text.
    // Each chunk is cut from one segment, so it has a single owner.
    if (!waiting_.empty() && waiting_.back().owner == owner)
        waiting_.back().text += text;
    else
        waiting_.push_back({owner, std::string(text)});
}

std::optional<std::string> CwQueue::take_due_chunk(Clock::time_point now, int wpm) {
    // Ended chunks must go first, or they would still count towards the limit of two and hold back
    // the next.
    settle(now);
    if (waiting_.empty() || on_air_.size() >= 2) return std::nullopt;
    if (!on_air_.empty() && on_air_.back().end - now > kFeedLead) return std::nullopt;
    Segment& next = waiting_.front();
    const std::size_t length = civ::cw::next_chunk_length(next.text);
    Chunk chunk{next.owner, next.text.substr(0, length), now, now, wpm};
    next.text.erase(0, length);
    if (next.text.empty()) waiting_.pop_front();
    // A chunk handed over early starts when the previous one ends: with that end at 5.0 s, it may
    // go at 4.0 s but is timed from 5.0 s.
    if (!on_air_.empty()) chunk.start = std::max(now, on_air_.back().end);
    chunk.end = chunk.start + civ::cw::send_time(chunk.text, wpm);
    keyed_until_ = chunk.end;
    on_air_.push_back(chunk);
    return chunk.text;
}

void CwQueue::clear() {
    waiting_.clear();
    on_air_.clear();
    keyed_until_.reset();
    sent_.clear();
}

bool CwQueue::drop_owner(const TransmitOwner& owner) {
    std::erase_if(waiting_, [&](const Segment& s) { return s.owner == owner; });
    // Chunks already handed over stay in on_air_; they go only through settle or clear.
    return std::any_of(on_air_.begin(), on_air_.end(), [&](const Chunk& c) { return c.owner == owner; });
}

std::optional<TransmitOwner> CwQueue::owner() const {
    if (!on_air_.empty()) return on_air_.front().owner;
    if (!waiting_.empty()) return waiting_.front().owner;
    return std::nullopt;
}

std::optional<CwQueue::Clock::time_point> CwQueue::next_due(Clock::time_point now) const {
    std::optional<Clock::time_point> due;
    const auto consider = [&](std::optional<Clock::time_point> t) {
        if (t) due = due ? std::min(*due, *t) : *t;
    };
    if (!waiting_.empty()) consider(on_air_.empty() ? now : on_air_.back().end - kFeedLead);
    for (const Chunk& chunk : on_air_) consider(chunk.next_character_end(now));
    consider(keyed_until_);
    // A moment already past means a look is due at once, so the result is never before now.
    if (due && *due < now) due = now;
    return due;
}

CwQueue::Progress CwQueue::progress(Clock::time_point now) const {
    Progress shown{sent_, {}};
    for (const Chunk& chunk : on_air_) {
        const std::size_t sent = chunk.sent_by(now);
        shown.sent += chunk.text.substr(0, sent);
        shown.left += chunk.text.substr(sent);
    }
    for (const Segment& segment : waiting_) shown.left += segment.text;
    if (shown.sent.size() > kSentShown) shown.sent.erase(0, shown.sent.size() - kSentShown);
    return shown;
}

void CwQueue::settle(Clock::time_point now) {
    while (!on_air_.empty() && on_air_.front().end <= now) {
        sent_ += on_air_.front().text;
        on_air_.pop_front();
    }
    if (sent_.size() > kSentShown) sent_.erase(0, sent_.size() - kSentShown);
}

std::size_t CwQueue::Chunk::sent_by(Clock::time_point now) const {
    if (now >= end) return text.size();
    std::size_t sent = 0;
    // Times ever longer prefixes from the chunk's start, so a chunk still queued behind another
    // counts no characters as sent.
    while (sent < text.size() && start + civ::cw::send_time(std::string_view(text).substr(0, sent + 1), wpm) <= now)
        ++sent;
    return sent;
}

std::optional<CwQueue::Clock::time_point> CwQueue::Chunk::next_character_end(Clock::time_point now) const {
    const std::size_t sent = sent_by(now);
    if (sent >= text.size()) return std::nullopt;
    return start + civ::cw::send_time(std::string_view(text).substr(0, sent + 1), wpm);
}
