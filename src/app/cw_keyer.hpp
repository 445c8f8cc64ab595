#pragma once
// The CW keyer as the operator and the network clients use it: the text on its way to the radio,
// the eight memories and the call sign they may name, and the clients waiting for it to finish.
#include <string>
#include <vector>

#include "app/cw_queue.hpp"
#include "database/station_db.hpp"
#include "rigctl/rig_messages.hpp"

// Written in a memory, stands for the operator's call sign.
inline constexpr std::string_view kCallsignField = "{INDICATIF}";

// What the memories hold until the operator writes them.
inline const StationDb::CwMemoryTexts kDefaultCwMemories = {
    "CQ CQ CQ DE {INDICATIF} {INDICATIF} K", "{INDICATIF}", "TU 5NN", "QRZ? DE {INDICATIF}",
    "R TU 73 DE {INDICATIF} ^SK", "", "", "",
};

struct CwKeyer {
    CwQueue queue;
    StationDb::CwMemoryTexts memories = kDefaultCwMemories;
    std::string callsign;
    // Network clients waiting until the keyer has sent everything (\wait_morse).
    std::vector<RigReply> waiters;
    // What the window last showed of the queue.
    CwQueue::Progress shown;
};

// The memory's text with the call sign in place of each {INDICATIF}.
std::string expand_cw_memory(std::string_view text, std::string_view callsign);
