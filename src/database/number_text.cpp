/*
 * Turns typed text into numbers under a strict grammar: the whole text has to match before a value
 * comes out. Integers go through an overflow-checked u64 and then a range test, while decimals are
 * checked here first and only then handed to strtod_c_locale. The parsers do not skip white space,
 * so a caller that tolerates it trims first. Trimming decodes UTF-8 itself in order to recognise
 * spaces beyond ASCII, and returns a view into the caller's text.
 */
#include "database/number_text.hpp"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include "common/c_strtod.hpp"

namespace StationDb {
namespace {

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// Reads a run of digits into a u64, failing on an empty run, another character or overflow.
std::optional<std::uint64_t> parse_digits(std::string_view digits) {
    if (digits.empty()) return std::nullopt;
    std::uint64_t value = 0;
    for (char c : digits) {
        if (!is_digit(c)) return std::nullopt;
        const unsigned digit = static_cast<unsigned>(c - '0');
        // Tested before multiplying, because u64 wraps silently. For digit 6 the bound is
        // 1844674407370955160, so 18446744073709551616 is refused, while 18446744073709551615
        // still fits.
        if (value > (std::numeric_limits<std::uint64_t>::max() - digit) / 10) return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

// Only text is folded, so lower_word has to be given in lower case.
bool equals_ignoring_case(std::string_view text, std::string_view lower_word) {
    if (text.size() != lower_word.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != lower_word[i]) return false;
    return true;
}

std::size_t skip_digits(std::string_view text, std::size_t at) {
    while (at < text.size() && is_digit(text[at])) ++at;
    return at;
}

// Expects the sign to be gone already. One digit on either side of the point is enough, so "5."
// and ".5" pass, but "." and "1e" do not.
bool is_decimal_number(std::string_view body) {
    std::size_t at = skip_digits(body, 0);
    bool has_digits = at > 0;
    if (at < body.size() && body[at] == '.') {
        const std::size_t fraction_end = skip_digits(body, at + 1);
        has_digits = has_digits || fraction_end > at + 1;
        at = fraction_end;
    }
    if (!has_digits) return false;
    if (at < body.size() && (body[at] == 'e' || body[at] == 'E')) {
        ++at;
        if (at < body.size() && (body[at] == '+' || body[at] == '-')) ++at;
        const std::size_t exponent_end = skip_digits(body, at);
        if (exponent_end == at) return false;
        at = exponent_end;
    }
    return at == body.size();
}

// Decodes one UTF-8 scalar value starting at text[at] and returns its length; a stray byte
// counts as one replacement character.
std::size_t decode_utf8_at(std::string_view text, std::size_t at, char32_t& value) {
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    // A sequence cut off by the end of the text is read as a single stray byte, which keeps the
    // loop below within bounds.
    if (at + length > text.size()) length = 1;
    if (length == 1) {
        value = lead < 0x80 ? char32_t{lead} : char32_t{0xFFFD};
        return 1;
    }
    // Keeps the payload bits of the lead byte. For E2 80 83 the mask is 0x0F, leaving 2, and two
    // shifts by six bits give U+2003.
    value = lead & (0xFF >> (length + 1));
    for (std::size_t i = 1; i < length; ++i) value = (value << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3F);
    return length;
}

bool is_white_space(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
           c == 0x3000;
}

}  // namespace

std::optional<std::int32_t> parse_int32(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    const auto magnitude = parse_digits(text);
    if (!magnitude) return std::nullopt;
    // The negative side reaches one further: "-2147483648" is accepted and "2147483648" is not.
    // Negating in 64 bits keeps that case from overflowing.
    const std::uint64_t limit = negative ? std::uint64_t{1} << 31 : (std::uint64_t{1} << 31) - 1;
    if (*magnitude > limit) return std::nullopt;
    const auto value = static_cast<std::int64_t>(*magnitude);
    return static_cast<std::int32_t>(negative ? -value : value);
}

std::optional<double> parse_decimal_float(std::string_view text) {
    std::string_view body = text;
    if (!body.empty() && (body.front() == '+' || body.front() == '-')) body.remove_prefix(1);
    const bool is_word = equals_ignoring_case(body, "inf") || equals_ignoring_case(body, "infinity") ||
                         equals_ignoring_case(body, "nan");
    if (!is_word && !is_decimal_number(body)) return std::nullopt;
    // Not every C library reads the words: they are read here.
    if (is_word) {
        const double word = body.front() == 'n' || body.front() == 'N' ? std::numeric_limits<double>::quiet_NaN()
                                                                        : std::numeric_limits<double>::infinity();
        return text.front() == '-' ? -word : word;
    }
    // A view has no terminating NUL, so the text is copied to get one. The copy still has its
    // sign, which body lost for the checks.
    const std::string terminated(text);
    return strtod_c_locale(terminated.c_str());
}

std::uint64_t hertz_from_kilohertz(double kilohertz) {
    const double hertz = kilohertz * 1000.0;
    // These tests must come before the cast, since converting NaN or an out-of-range double to an
    // integer is undefined.
    if (std::isnan(hertz) || hertz <= 0.0) return 0;
    // 2^64 is exactly representable; everything from there up saturates.
    if (hertz >= 18446744073709551616.0) return std::numeric_limits<std::uint64_t>::max();
    return static_cast<std::uint64_t>(hertz);
}

std::string_view trim_white_space(std::string_view text) {
    std::size_t begin = 0;
    while (begin < text.size()) {
        char32_t c = 0;
        const std::size_t length = decode_utf8_at(text, begin, c);
        if (!is_white_space(c)) break;
        begin += length;
    }
    std::size_t end = text.size();
    while (end > begin) {
        // Walks back over continuation bytes (10xxxxxx) to the start of the last character, never
        // past begin.
        std::size_t start = end - 1;
        while (start > begin && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
        char32_t c = 0;
        // The decoded length must end exactly at end; otherwise the tail is malformed and trimming
        // stops there.
        if (decode_utf8_at(text, start, c) != end - start || !is_white_space(c)) break;
        end = start;
    }
    return text.substr(begin, end - begin);
}

}  // namespace StationDb
