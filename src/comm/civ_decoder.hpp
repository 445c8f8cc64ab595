#pragma once
// Turns one accepted frame from the transceiver into at most one LinkEvent.
#include <optional>
#include <span>

#include "comm/link_flags.hpp"
#include "comm/link_messages.hpp"

namespace civ {

// `frame` runs from the first FE to FD inclusive. Mode replies without a data-mode byte take
// flags.data_mode; a transmit-state reply updates flags.transmitting before its event is made.
// Frames that are not understood give nothing.
std::optional<LinkEvent> decode_frame(std::span<const std::uint8_t> frame, LinkFlags& flags);

}  // namespace civ
