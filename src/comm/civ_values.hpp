#pragma once
// Value encodings of the CI-V protocol: packed-BCD frequencies, two-byte levels and the decimal
// numbers of level and meter replies. Pure functions, shared by the codec and the radio simulator.
#include <array>
#include <cstdint>
#include <span>

namespace civ {

// Five bytes, least significant digit pair first; only the ten lowest decimal digits fit.
std::array<std::uint8_t, 5> encode_frequency(std::uint64_t hz);
// Inverse of encode_frequency. Nibbles above 9 are taken as they are (no validation).
std::uint64_t decode_frequency(std::span<const std::uint8_t, 5> bytes);

// 0..99 as one packed BCD byte (42 -> 0x42).
std::uint8_t encode_bcd_pair(unsigned two_digits);

// 0..255 as two bytes: the hundreds digit, then tens and units as one BCD pair (255 -> 02 55).
std::array<std::uint8_t, 2> encode_level(std::uint8_t level);
// Big-endian packed BCD read as a decimal number: one byte gives its two-digit value, none gives 0,
// two or more are clamped to 255. Nibbles above 9 are taken as they are.
std::uint8_t decode_number(std::span<const std::uint8_t> bytes);

}  // namespace civ
