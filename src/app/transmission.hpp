#pragma once
// Who keyed the transmitter, since when, and how long it may transmit. A transmission has one
// owner: the operator at the window (space bar, on-screen button), the one network client whose
// request keyed it, or the one browser page that keyed it. The operator can end any transmission;
// the owner's leaving ends its own.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "rigctl/rig_messages.hpp"
#include "web/web_messages.hpp"

struct TransmitOwner {
    // The operator at the window when both are empty, else that network client or that page.
    std::optional<RigClientId> client{};
    std::optional<WebPageId> page{};
    bool operator==(const TransmitOwner&) const = default;
};
inline constexpr TransmitOwner kOperatorAtWindow{};

// "Délai max. d'émission": the choices offered, in seconds (0: no limit), and the default.
inline constexpr std::uint32_t kTransmitLimitChoices[] = {0, 60, 120, 180, 300, 600, 900, 1800};
inline constexpr std::uint32_t kDefaultTransmitLimit = 300;
// The push-to-talk button counts down over the limit's last half minute.
inline constexpr std::chrono::seconds kTransmitCountdown{30};

struct Transmission {
    using Clock = std::chrono::steady_clock;
    // None while receiving, and while the radio transmits keyed by other means (its own microphone).
    std::optional<TransmitOwner> owner;
    Clock::time_point keyed_at{};
    std::uint32_t limit_seconds = kDefaultTransmitLimit;

    // Whole seconds left before the limit ends the transmission, rounded up, once in its countdown.
    std::optional<int> countdown(Clock::time_point now) const;
    // Until the countdown starts or shows another second.
    std::optional<Clock::duration> until_countdown_changes(Clock::time_point now) const;
};

// "Désactivé", "5 min", "3 s".
std::string transmit_limit_text(std::uint32_t seconds);
// "TX ACTIF", or "TX ACTIF 0:25" in the countdown.
std::string transmit_caption(std::optional<int> seconds_left);
// The status line's word when the limit ended a transmission.
std::string transmit_timed_out_text(std::uint32_t limit_seconds);
