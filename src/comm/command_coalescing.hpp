#pragma once
// Which queued commands still need writing. A slider dragged at the frame rate queues a new value
// every frame, faster than the worker may write; only the newest value of each setting matters.
#include <vector>

#include "comm/link_messages.hpp"

namespace civ {

// The commands in their order, without those a later command overwrites: a setting is dropped when
// a later command of the same kind follows and nothing in between depends on it. Actions (SetPtt,
// the VFO selection, swap and equalization, Disconnect) are never dropped and nothing is dropped
// across them. A level setting may be passed over by any other setting; the other settings
// (frequency, mode, data mode, split, preamp, attenuator, AGC, tuner) may belong to the selected
// VFO, band or mode, so they are passed over by levels only.
std::vector<LinkCommand> coalesce_commands(const std::vector<LinkCommand>& queued);

// What a link that is ending writes of its queued commands: the keyer stops first (when a StopCw
// was queued or text was sent to it), then the radio goes back to receive (when a SetPtt off was
// queued or the radio may be transmitting), the other settings follow, coalesced, and a queued
// SetPtt on or text for the keyer is never written, so nothing can key the radio once the link is
// going away.
std::vector<LinkCommand> closing_commands(const std::vector<LinkCommand>& queued, bool transmitting, bool cw_sent);

}  // namespace civ
