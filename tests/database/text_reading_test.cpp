/*
 * Checks the functions that turn raw text into usable values: decoding bytes, reading integers and
 * decimals, converting kilohertz to hertz and trimming. Each test runs a table of inputs, most of
 * them at a limit or just past it. The number readers take the whole text or nothing, so stray
 * spaces and trailing characters are refused.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "database/number_text.hpp"
#include "database/text_encoding.hpp"

namespace {

TEST(TextEncoding, KeepsUtf8AndReadsAnythingElseAsWindows1252) {
    // The decision covers the whole text: one invalid byte makes even valid sequences read as
    // Windows-1252, so C3 A1 becomes two characters. Literals such as "R\xE1" "dio" are split
    // because d is a hex digit and would be taken into the escape.
    const std::pair<std::string, std::string> cases[] = {
        {"R\xC3\xA1" "dio", "R\xC3\xA1" "dio"},                    // already UTF-8
        {"R\xE1" "dio", "R\xC3\xA1" "dio"},                         // Latin-1
        {"\x80 \x9C \xA0", "\xE2\x82\xAC \xC5\x93 \xC2\xA0"},       // Windows-1252 specials, NBSP
        {"\x81", "\xC2\x81"},                                       // undefined byte: C1 control
        {"\xC3\xA1 then \xE1", "\xC3\x83\xC2\xA1 then \xC3\xA1"},   // one bad byte: all Windows-1252
        {"\xC0\xAF", "\xC3\x80\xC2\xAF"},                           // overlong form is not UTF-8
        {"\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xE2\x82\xAC"},           // surrogate is not UTF-8
        {"\xF0\x9F\x93\xBB", "\xF0\x9F\x93\xBB"},
    };
    for (const auto& [bytes, text] : cases) EXPECT_EQ(StationDb::decode_utf8_or_windows_1252(bytes), text) << bytes;
}

TEST(NumberText, UnsignedAndSignedReaders) {
    EXPECT_EQ(parse_unsigned<std::uint32_t>("+9600"), 9600u);
    EXPECT_EQ(parse_unsigned<std::uint8_t>("007"), 7u);
    EXPECT_EQ(parse_unsigned<std::uint64_t>("18446744073709551615"), UINT64_MAX);
    // This is 2^64, one more than the type holds. It is refused, not wrapped to 0 or cut to the
    // maximum.
    EXPECT_FALSE(parse_unsigned<std::uint64_t>("18446744073709551616").has_value());
    // 256 is one past the 8-bit limit; the other texts are malformed or negative.
    for (const char* bad : {"", "+", "-1", " 1", "1 ", "1.0", "256", "++1", "0x10"})
        EXPECT_FALSE(parse_unsigned<std::uint8_t>(bad).has_value()) << bad;
    EXPECT_EQ(StationDb::parse_int32("-2147483648"), INT32_MIN);
    EXPECT_EQ(StationDb::parse_int32("+2147483647"), INT32_MAX);
    for (const char* bad : {"2147483648", "-2147483649", "+-1", "-", "1e3"})
        EXPECT_FALSE(StationDb::parse_int32(bad).has_value()) << bad;
}

TEST(NumberText, DecimalFloatsAndKilohertzToHertz) {
    // Parsing and converting treat extremes differently from errors: overflow, infinity and NaN
    // are accepted as numbers, then mapped to a limit. Negative values and NaN give 0 Hz, too
    // large ones UINT64_MAX. Fractions of a hertz are cut off, so 0.0009 kHz, which is 0.9 Hz,
    // gives 0.
    const std::pair<const char*, std::uint64_t> accepted[] = {
        {"6070", 6'070'000}, {"6070.5", 6'070'500}, {"16.3", 16'300}, {".5", 500}, {"5.", 5'000},
        {"+1e3", 1'000'000}, {"-0.5", 0}, {"NaN", 0}, {"-inf", 0}, {"Infinity", UINT64_MAX},
        {"1e400", UINT64_MAX}, {"18446744073709551.615", UINT64_MAX}, {"0.0009", 0}, {"1E-400", 0},
    };
    for (const auto& [text, hertz] : accepted) {
        const auto value = StationDb::parse_decimal_float(text);
        ASSERT_TRUE(value.has_value()) << text;
        EXPECT_EQ(StationDb::hertz_from_kilohertz(*value), hertz) << text;
    }
    // The C library's strtod would read "0x10", " 1" and "nan(1)", and the start of "infinit";
    // this parser refuses them all.
    for (const char* bad : {"", ".", "e5", "1e", "1e+", " 1", "1 ", "0x10", "1,5", "nan(1)", "infinit", "+-1", "abc"})
        EXPECT_FALSE(StationDb::parse_decimal_float(bad).has_value()) << bad;
}

TEST(NumberText, TrimsUnicodeWhiteSpace) {
    EXPECT_EQ(StationDb::trim_white_space(" \t\r\n Eu \r"), "Eu");
    // C2 A0 is a no-break space and E3 80 80 an ideographic space, so trimming has to recognise
    // characters of several bytes.
    EXPECT_EQ(StationDb::trim_white_space("\xC2\xA0R\xC3\xA1" "dio\xE3\x80\x80"), "R\xC3\xA1" "dio");
    EXPECT_EQ(StationDb::trim_white_space("  \t "), "");
    EXPECT_EQ(StationDb::trim_white_space("\xC3\xA1"), "\xC3\xA1");
}

}  // namespace
