/*
 * Merges everything posted for one page into a single pending batch under a mutex, which take()
 * empties from the sender's side.
 */
#include "web/page_outbox.hpp"

#include <utility>

void PageOutbox::post_update(const WebValues& changed, std::optional<std::vector<std::uint8_t>> sweep) {
    if (changed.empty() && !sweep) return;
    {
        std::lock_guard lock(mutex_);
        for (const auto& [name, value] : changed) pending_.values[name] = value;
        if (sweep) pending_.sweep = std::move(sweep);
    }
    posted_.notify_one();
}

void PageOutbox::post_notice(std::string text) {
    {
        std::lock_guard lock(mutex_);
        if (pending_.notices.size() == kKeptNotices) pending_.notices.erase(pending_.notices.begin());
        pending_.notices.push_back(std::move(text));
    }
    posted_.notify_one();
}

void PageOutbox::close() {
    {
        std::lock_guard lock(mutex_);
        pending_.closed = true;
    }
    posted_.notify_one();
}

PageOutbox::Batch PageOutbox::take(std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex_);
    // The predicate is checked before sleeping, so a post made while the sender was busy writing
    // is not missed.
    posted_.wait_for(lock, limit, [this] {
        return pending_.closed || !pending_.notices.empty() || !pending_.values.empty() || pending_.sweep;
    });
    Batch batch = std::move(pending_);
    // A moved-from optional still counts as set: without this reset the old sweep would end the
    // next wait at once.
    pending_ = Batch{};
    pending_.closed = batch.closed;  // stays closed for good
    return batch;
}
