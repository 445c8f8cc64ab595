/*
 * Converts between plain numbers and the packed decimal digits of the protocol, two digits to a
 * byte. Frequencies run from the lowest pair to the highest, levels and meter numbers the other
 * way round.
 */
#include "comm/civ_values.hpp"

#include <algorithm>

namespace civ {

namespace {
std::uint64_t bcd_pair_value(std::uint8_t byte) { return (byte >> 4) * 10u + (byte & 0x0F); }
}  // namespace

std::uint8_t encode_bcd_pair(unsigned two_digits) {
    return static_cast<std::uint8_t>(((two_digits / 10) << 4) | (two_digits % 10));
}

std::array<std::uint8_t, 5> encode_frequency(std::uint64_t hz) {
    std::array<std::uint8_t, 5> bytes{};
    for (auto& byte : bytes) {
        // Takes the lowest two digits each round: 14074000 gives 00 40 07 14 00.
        byte = encode_bcd_pair(static_cast<unsigned>(hz % 100));
        hz /= 100;
    }
    return bytes;
}

std::uint64_t decode_frequency(std::span<const std::uint8_t, 5> bytes) {
    std::uint64_t hz = 0;
    // Walks from the last byte, the highest pair, back to the first: 14, 1407, 140740, then
    // 14074000.
    for (auto it = bytes.rbegin(); it != bytes.rend(); ++it) hz = hz * 100 + bcd_pair_value(*it);
    return hz;
}

std::array<std::uint8_t, 2> encode_level(std::uint8_t level) {
    return {static_cast<std::uint8_t>(level / 100), encode_bcd_pair(level % 100)};
}

std::uint8_t decode_number(std::span<const std::uint8_t> bytes) {
    // Saturate while accumulating so that long runs of bytes cannot overflow.
    constexpr std::uint64_t kCeiling = 1000;
    std::uint64_t value = 0;
    // Once at 1000 the value stays there, since each further step multiplies it by 100 before
    // clamping.
    for (std::uint8_t byte : bytes) value = std::min(value * 100 + bcd_pair_value(byte), kCeiling);
    return static_cast<std::uint8_t>(std::min<std::uint64_t>(value, 255));
}

}  // namespace civ
