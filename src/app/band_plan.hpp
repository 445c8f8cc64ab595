#pragma once
// The fifteen band buttons: where each band lies, where its button tunes, and in which mode.
#include <array>
#include <cstdint>

#include "common/ic7300.hpp"

struct Band {
    const char* name;
    std::uint64_t low, high;  // lit for low <= frequency <= high
    std::uint64_t tune_to;
    ic7300::Mode mode;
    std::uint32_t colour;  // 0xRRGGBB when lit
};

extern const std::array<Band, 15> kBands;

bool in_band(const Band& band, std::uint64_t hz);
// Whether the frequency lies in any band of the table (the band tab shows a star).
bool in_any_band(std::uint64_t hz);
