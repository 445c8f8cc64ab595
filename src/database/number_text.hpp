#pragma once
// Strict readers of numbers typed in texts (schedule lines, CSV fields, search text, time spans),
// and the white-space trimming they share.
#include <cstdint>
#include <optional>
#include <string_view>

#include "common/decimal.hpp"

namespace StationDb {

// Optional sign, then decimal digits only, within INT32.
std::optional<std::int32_t> parse_int32(std::string_view text);
// Optional sign, then digits with an optional fraction and exponent, or the words "inf",
// "infinity" and "nan" in any case. No surrounding spaces, no hexadecimal.
std::optional<double> parse_decimal_float(std::string_view text);
// value * 1000 truncated toward zero into u64: negative and NaN give 0, too large gives the max.
std::uint64_t hertz_from_kilohertz(double kilohertz);

// Removes Unicode white space from both ends of UTF-8 text.
std::string_view trim_white_space(std::string_view text);

}  // namespace StationDb
