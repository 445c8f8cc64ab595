/*
 * Works out how much time an owned, limited transmission has left, and words the limit, the
 * caption and the time-out message.
 */
#include "app/transmission.hpp"

#include <algorithm>
#include <cstdio>

namespace {

std::optional<Transmission::Clock::duration> time_left(const Transmission& t, Transmission::Clock::time_point now) {
    // Without an owner or with a limit of 0 nothing runs out, so both countdown methods give
    // nothing.
    if (!t.owner || t.limit_seconds == 0) return std::nullopt;
    return std::max(Transmission::Clock::duration::zero(), t.keyed_at + std::chrono::seconds(t.limit_seconds) - now);
}

}  // namespace

std::optional<int> Transmission::countdown(Clock::time_point now) const {
    const auto left = time_left(*this, now);
    if (!left || *left > kTransmitCountdown) return std::nullopt;
    // Rounded up, 24.2 s left shows 25, and 0 appears only once the time is used up.
    return static_cast<int>(std::chrono::ceil<std::chrono::seconds>(*left).count());
}

std::optional<Transmission::Clock::duration> Transmission::until_countdown_changes(Clock::time_point now) const {
    const auto left = time_left(*this, now);
    if (!left || *left == Clock::duration::zero()) return std::nullopt;
    if (*left > kTransmitCountdown) return *left - kTransmitCountdown;
    // The shown second changes when the time left crosses the next whole second down.
    const auto shown = std::chrono::ceil<std::chrono::seconds>(*left);
    // With 24.2 s left, 25 is shown and the wait is 0.2 s; at exactly 24 s it is a full second.
    return *left - (shown - std::chrono::seconds(1));
}

std::string transmit_limit_text(std::uint32_t seconds) {
    if (seconds == 0) return "Désactivé";
    // Only whole minutes read as minutes: 120 gives 2 min, 90 stays 90 s.
    if (seconds % 60 == 0) return std::to_string(seconds / 60) + " min";
    return std::to_string(seconds) + " s";
}

std::string transmit_caption(std::optional<int> seconds_left) {
    if (!seconds_left) return "TX ACTIF";
    char text[24];
    std::snprintf(text, sizeof text, "TX ACTIF %d:%02d", *seconds_left / 60, *seconds_left % 60);
    return text;
}

std::string transmit_timed_out_text(std::uint32_t limit_seconds) {
    return "Émission coupée : délai max. de " + transmit_limit_text(limit_seconds) + " atteint";
}
