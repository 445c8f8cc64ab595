#pragma once
// The scope window's row of buttons: the spans shown around the dial, centred on it or fixed,
// and the sweep speed; each lit while it is the radio's.
#include <cstdint>
#include <optional>

struct ScopeSweep;

// The button the operator pressed, for the caller to carry out.
struct ScopeControlChoice {
    std::optional<std::uint32_t> half_span_hz;
    std::optional<bool> fixed;
    std::optional<std::uint8_t> speed;
};

// The latest `sweep` tells the span and the mode; none yet, the span is unknown. `speed` is the
// radio's sweep speed, if read yet.
ScopeControlChoice draw_scope_controls(std::optional<std::uint8_t> speed, const std::optional<ScopeSweep>& sweep);
