#pragma once
// What the radio's own keyer takes as text (command 17) and how long it needs to send it. Shared
// by the program, which feeds the keyer from an estimate since the radio never says it has
// finished, and by the virtual radio, which takes that time to "send".
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace civ::cw {

// The most characters one 17 frame may carry.
inline constexpr std::size_t kMaxFrameText = 30;
// 17 FF: stop sending at once and drop what the keyer still holds.
inline constexpr std::uint8_t kStopByte = 0xFF;
// The keyer's speed range; 14 0C carries it as a level 0-255, linear over it.
inline constexpr int kMinWpm = 6;
inline constexpr int kMaxWpm = 48;

int wpm_of_level(std::uint8_t level);
std::uint8_t level_of_wpm(int wpm);

// Whether the keyer sends this byte: A-Z, 0-9, space, / ? . - , : ' ( ) = + " @, and '^', which
// sends the next two characters without the gap between them (prosigns such as ^AR).
bool is_sendable(char c);

// One character of the operator's text and what goes to the keyer for it: upper-cased, accents
// dropped; nothing when the keyer cannot send it.
struct CwCharacter {
    std::string typed;  // UTF-8, as typed
    char sent = 0;      // 0 when refused
};
std::vector<CwCharacter> read_cw_text(std::string_view utf8);
// The text the keyer is given for that input: refused characters left out.
std::string sendable_text(const std::vector<CwCharacter>& characters);

// Dit units (a dit lasts 1200 / WPM ms) the keyer needs for `text`, with the standard gaps: 1
// between the elements of a character, 3 between characters (1 inside a '^' pair), 7 for a space.
int dit_units(std::string_view text);
std::chrono::milliseconds send_time(std::string_view text, int wpm);

// How many of `text`'s first characters go in the next frame: all that fit, else up to the last
// space that fits (kept, so the word gap is sent), else a hard cut that never splits a '^' pair.
// A text of one word longer than a frame has no better place to be cut: the radio sends the parts
// with the gap of one character between them.
std::size_t next_chunk_length(std::string_view text);

}  // namespace civ::cw
