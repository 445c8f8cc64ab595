#pragma once
// Strict reading of unsigned decimal numbers: an optional leading "+", then digits only, and the
// value must fit the type. Anything else (empty, a lone sign, "-", spaces, decimals, overflow)
// gives nothing.
#include <charconv>
#include <concepts>
#include <optional>
#include <string_view>

template <std::unsigned_integral T>
std::optional<T> parse_unsigned(std::string_view text) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}
