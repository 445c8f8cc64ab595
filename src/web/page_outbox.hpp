#pragma once
// What waits to go to one page, handed from the interface thread to the page's sender thread.
// Nothing piles up behind a slow page: new values overwrite the ones not sent yet, a new sweep
// replaces the one not sent yet, and only the last few notices are kept.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "web/web_values.hpp"

class PageOutbox {
public:
    // What the sender takes in one go, in the order it sends it.
    struct Batch {
        std::vector<std::string> notices;
        WebValues values;
        std::optional<std::vector<std::uint8_t>> sweep;
        bool closed = false;
    };

    // Changed values and a new sweep frame, either may be missing; handed over together so that
    // the sender takes them in one turn.
    void post_update(const WebValues& changed, std::optional<std::vector<std::uint8_t>> sweep);
    void post_notice(std::string text);
    // The page is going: the sender stops at its next turn.
    void close();

    // Waits until something is there or `limit` has passed, and takes it all.
    Batch take(std::chrono::milliseconds limit);

private:
    static constexpr std::size_t kKeptNotices = 4;

    std::mutex mutex_;
    std::condition_variable posted_;
    Batch pending_;
};
