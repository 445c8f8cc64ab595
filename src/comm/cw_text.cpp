/*
 * Turns typed text into the characters the keyer takes, estimates how long sending them lasts and
 * cuts them into chunks that fit a frame. One pattern table decides both whether a character can
 * be sent and how long it takes. Typed text goes through read_cw_text and sendable_text first; the
 * timing and chunking functions work on the result, upper-case ASCII. No state is kept between
 * calls.
 */
#include "comm/cw_text.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "common/utf8.hpp"

namespace civ::cw {

namespace {

// International Morse, as the IC-7300's keyer sends each character.
constexpr std::pair<char, std::string_view> kPatterns[] = {
    {'A', ".-"},     {'B', "-..."},   {'C', "-.-."},   {'D', "-.."},    {'E', "."},      {'F', "..-."},
    {'G', "--."},    {'H', "...."},   {'I', ".."},     {'J', ".---"},   {'K', "-.-"},    {'L', ".-.."},
    {'M', "--"},     {'N', "-."},     {'O', "---"},    {'P', ".--."},   {'Q', "--.-"},   {'R', ".-."},
    {'S', "..."},    {'T', "-"},      {'U', "..-"},    {'V', "...-"},   {'W', ".--"},    {'X', "-..-"},
    {'Y', "-.--"},   {'Z', "--.."},   {'0', "-----"},  {'1', ".----"},  {'2', "..---"},  {'3', "...--"},
    {'4', "....-"},  {'5', "....."},  {'6', "-...."},  {'7', "--..."},  {'8', "---.."},  {'9', "----."},
    {'/', "-..-."},  {'?', "..--.."}, {'.', ".-.-.-"}, {'-', "-....-"}, {',', "--..--"}, {':', "---..."},
    {'\'', ".----."}, {'(', "-.--."}, {')', "-.--.-"}, {'=', "-...-"},  {'+', ".-.-."},  {'"', ".-..-."},
    {'@', ".--.-."},
};

std::string_view pattern_of(char c) {
    for (const auto& [key, pattern] : kPatterns)
        if (key == c) return pattern;
    // Space and '^' end up here too, so callers must handle them before taking an empty pattern as
    // a refusal.
    return {};
}

int pattern_units(std::string_view pattern) {
    // The gaps inside a character are one fewer than its elements: 'A' (.-) is 1 gap + 1 + 3 = 5
    // units.
    int units = pattern.empty() ? 0 : static_cast<int>(pattern.size()) - 1;
    for (char element : pattern) units += element == '-' ? 3 : 1;
    return units;
}

// The letter a Latin letter with an accent is sent as; 0 for anything else.
char unaccented(char32_t c) {
    static constexpr std::pair<std::u32string_view, char> kFolds[] = {
        {U"àâäáãåÀÂÄÁÃÅ", 'A'}, {U"çÇ", 'C'},   {U"éèêëÉÈÊË", 'E'}, {U"îïíìÎÏÍÌ", 'I'},
        {U"ñÑ", 'N'},           {U"ôöóòõÔÖÓÒÕ", 'O'}, {U"ùûüúÙÛÜÚ", 'U'}, {U"ÿýŸÝ", 'Y'},
    };
    for (const auto& [letters, letter] : kFolds)
        if (letters.find(c) != std::u32string_view::npos) return letter;
    return 0;
}

}  // namespace

int wpm_of_level(std::uint8_t level) {
    return kMinWpm + static_cast<int>(std::lround(level * double(kMaxWpm - kMinWpm) / 255.0));
}

std::uint8_t level_of_wpm(int wpm) {
    const int clamped = std::clamp(wpm, kMinWpm, kMaxWpm);
    // One WPM spans about 6 levels, so rounding survives the round trip: 20 WPM gives 14 * 255 /
    // 42 = 85, and wpm_of_level(85) gives 20 again.
    return static_cast<std::uint8_t>(std::lround((clamped - kMinWpm) * 255.0 / double(kMaxWpm - kMinWpm)));
}

bool is_sendable(char c) { return c == ' ' || c == '^' || !pattern_of(c).empty(); }

std::vector<CwCharacter> read_cw_text(std::string_view utf8) {
    std::vector<CwCharacter> characters;
    for (std::size_t pos = 0; pos < utf8.size();) {
        const std::size_t start = pos;
        const auto c = decode_utf8(utf8, pos);
        if (!c) ++pos;  // a stray byte is refused on its own
        CwCharacter character{std::string(utf8.substr(start, pos - start))};
        // Without this bound the cast to char would cut U+0141 down to 0x41 and send it as 'A'.
        if (c && *c < 0x80) {
            const char ascii = static_cast<char>(*c >= 'a' && *c <= 'z' ? *c - 'a' + 'A' : *c);
            if (is_sendable(ascii)) character.sent = ascii;
        } else if (c) {
            character.sent = unaccented(*c);
        }
        // Refused characters are kept as well, with sent still 0; sendable_text skips them.
        characters.push_back(std::move(character));
    }
    return characters;
}

std::string sendable_text(const std::vector<CwCharacter>& characters) {
    std::string text;
    for (const CwCharacter& c : characters)
        if (c.sent) text.push_back(c.sent);
    return text;
}

int dit_units(std::string_view text) {
    int units = 0;
    bool after_letter = false;
    int pair_left = 0;  // characters of a '^' pair still to come
    for (char c : text) {
        if (c == '^') {
            pair_left = 2;
        } else if (c == ' ') {
            units += 7;
            // The word gap replaces the character gap, so the next letter must not add its 3
            // units.
            after_letter = false;
            pair_left = 0;
        } else if (const auto pattern = pattern_of(c); !pattern.empty()) {
            // pair_left is 2 at the first character of a pair, which keeps its normal gap from
            // what precedes, and 1 at the second. "^AR" is 5 + 1 + 7 = 13 units, "AR" is 15.
            if (after_letter) units += pair_left == 1 ? 1 : 3;
            units += pattern_units(pattern);
            after_letter = true;
            if (pair_left > 0) --pair_left;
        }
    }
    return units;
}

std::chrono::milliseconds send_time(std::string_view text, int wpm) {
    const int speed = std::clamp(wpm, kMinWpm, kMaxWpm);
    // Multiplying first keeps the fraction of a dit that 1200 / speed would lose. "PARIS " is 50
    // units, so 3000 ms at 20 WPM.
    return std::chrono::milliseconds(dit_units(text) * 1200 / speed);
}

std::size_t next_chunk_length(std::string_view text) {
    if (text.size() <= kMaxFrameText) return text.size();
    const std::size_t space = text.substr(0, kMaxFrameText).rfind(' ');
    // A space at index 25 gives a chunk of 26. One at index 0 is ignored, as it would make a chunk
    // of a lone space.
    if (space != std::string_view::npos && space > 0) return space + 1;
    // One long word: cut anywhere but inside a '^' pair (after the mark or between its two).
    std::size_t cut = kMaxFrameText;
    while (cut > 2 && (text[cut - 1] == '^' || text[cut - 2] == '^')) --cut;
    // With '^' at index 28 the cut goes from 30 to 28, so the mark and its pair open the next
    // chunk. It never falls below 2, so the caller always advances.
    return cut;
}

}  // namespace civ::cw
