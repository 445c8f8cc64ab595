// What the radio's keyer takes as text, how long it needs for it, and how text is cut into frames.
#include <gtest/gtest.h>

#include "comm/cw_text.hpp"

namespace {

using namespace civ::cw;

TEST(CwText, TypedTextBecomesWhatTheKeyerSends) {
    const struct {
        const char* typed;
        const char* sent;
        std::vector<std::string> refused;
    } cases[] = {
        {"cq de f4abc", "CQ DE F4ABC", {}},
        {"/?.-,:'()=+\"@", "/?.-,:'()=+\"@", {}},
        {"^AR ^sk", "^AR ^SK", {}},
        {"Été à Noël, ça", "ETE A NOEL, CA", {}},
        {"QRV! ¿ok? ñ", "QRV OK? N", {"!", "¿"}},
        {"tab\there_", "TABHERE", {"\t", "_"}},
        {"\xff" "E", "E", {"\xff"}},  // a stray byte is refused alone
    };
    for (const auto& c : cases) {
        const auto characters = read_cw_text(c.typed);
        EXPECT_EQ(sendable_text(characters), c.sent) << c.typed;
        std::vector<std::string> refused;
        for (const CwCharacter& character : characters)
            if (!character.sent) refused.push_back(character.typed);
        EXPECT_EQ(refused, c.refused) << c.typed;
    }
}

// PARIS and a space is the standard word: 50 dits, so at 20 WPM it lasts 3 s.
TEST(CwText, TheTimeTheKeyerNeedsFollowsTheStandardWord) {
    const struct {
        const char* text;
        int units;
    } cases[] = {
        {"PARIS ", 50},
        {"E", 1},
        {"T", 3},
        {"EE", 5},       // 1 + 3 + 1
        {"E E", 9},      // 1 + 7 + 1
        {"^AR", 13},     // A and R joined: 5 + 1 + 7, ".-.-." as one character
        {"^ARK", 25},    // the pair, then the usual gap: 13 + 3 + 9
        {"0", 19},       // five dahs and four gaps
        {"", 0},
        {"~", 0},        // nothing the keyer sends
    };
    for (const auto& c : cases) EXPECT_EQ(dit_units(c.text), c.units) << c.text;
    EXPECT_EQ(send_time("PARIS ", 20), std::chrono::milliseconds(3000));
    EXPECT_EQ(send_time("PARIS ", 6), std::chrono::milliseconds(10000));
    EXPECT_EQ(send_time("PARIS ", 99), send_time("PARIS ", kMaxWpm)) << "beyond the keyer's range";
}

TEST(CwText, SpeedLevelsSpanSixToFortyEightWpmLinearly) {
    EXPECT_EQ(wpm_of_level(0), 6);
    EXPECT_EQ(wpm_of_level(255), 48);
    EXPECT_EQ(level_of_wpm(6), 0);
    EXPECT_EQ(level_of_wpm(48), 255);
    EXPECT_EQ(level_of_wpm(2), 0);
    EXPECT_EQ(level_of_wpm(60), 255);
    for (int wpm = kMinWpm; wpm <= kMaxWpm; ++wpm) EXPECT_EQ(wpm_of_level(level_of_wpm(wpm)), wpm);
}

TEST(CwText, FramesAreCutAtAWordAndNeverSplitAProsign) {
    const struct {
        std::string text;
        std::size_t first;
    } cases[] = {
        {"CQ CQ", 5},
        {std::string(30, 'E'), 30},
        {"CQ CQ CQ DE F4ABC F4ABC F4ABC PSE K", 30},  // the space after the third F4ABC is kept
        {"CQ CQ CQ DE F4ABC F4ABC F4ABCD PSE K", 24},
        {std::string(40, 'E'), 30},                     // one long word: a hard cut
        {std::string(29, 'E') + "^AR", 29},            // before the mark
        {std::string(28, 'E') + "^AR", 28},            // not between the mark and the pair
        {std::string(27, 'E') + "^ARE", 30},           // the whole pair fits
    };
    for (const auto& c : cases) {
        EXPECT_EQ(next_chunk_length(c.text), c.first) << c.text;
        EXPECT_LE(next_chunk_length(c.text), kMaxFrameText);
    }
}

}  // namespace
