#pragma once
// One VFO's box at the top of the VFO column: lamp, name, frequency, [mode / FILn], and "actif"
// or the "Activer" button.
#include <cstdint>

#include "common/ic7300.hpp"

struct VfoView {
    char letter;  // 'A' or 'B'
    std::uint64_t frequency;
    ic7300::Mode mode;
    std::uint8_t filter;
    bool active;
};

// True when the operator asked to make this VFO the active one.
bool vfo_box(const VfoView& vfo);
