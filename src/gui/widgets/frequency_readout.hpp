#pragma once
// The large frequency display: eight digits (07.100.000 MHz), the step digit picked out in
// yellow, and the step caption under it. A click on a digit chooses that digit's step.
#include <cstdint>
#include <cstddef>
#include <optional>
#include <string>

// Width of the readout box for a frequency, so that the column can centre it.
float frequency_readout_width(std::uint64_t hz);

// Draws the box at the layout cursor. Returns the step of a digit clicked in this frame.
std::optional<std::uint64_t> frequency_readout(std::uint64_t hz, std::uint64_t step, bool dim_step_digit);

// The widget id of digit `index` (0 = leftmost), for finding it from outside.
std::string readout_digit_id(std::size_t index);
