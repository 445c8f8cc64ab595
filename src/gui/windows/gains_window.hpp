#pragma once
// The nine level sliders, drawn from the radio's state; what the operator did is returned for the
// caller to carry out.
#include <cstdint>
#include <optional>

#include "app/operator_actions.hpp"

struct RadioState;

struct GainsAction {
    struct Level {
        GainLevel level;
        std::uint8_t value;
    };
    std::optional<Level> moved;  // a slider moved to a new value
    bool close = false;          // "Fermer"
};

GainsAction draw_gains_content(const RadioState& state);
