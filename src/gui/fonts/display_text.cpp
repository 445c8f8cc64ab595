#include "gui/fonts/display_text.hpp"

#include <unordered_map>

#include "common/utf8.hpp"

namespace {

constexpr char32_t kFirstStandIn = 0xE000;
constexpr char32_t kLastStandIn = 0xF8FF;

bool needs_stand_in(char32_t c) { return c > 0xFFFF || (c >= kFirstStandIn && c <= kLastStandIn); }

// A two-way table between characters and their stand-ins, filled in order of first use.
class StandInTable {
public:
    StandInTable() {
        for (char32_t c : drawn_emoji())
            if (needs_stand_in(c)) assign(c);
    }

    ImWchar16 stand_in(char32_t c) {
        if (const auto it = to_stand_in_.find(c); it != to_stand_in_.end()) return it->second;
        return assign(c);
    }

    char32_t original(char32_t stand_in) const {
        const std::size_t index = stand_in - kFirstStandIn;
        return index < originals_.size() ? originals_[index] : stand_in;
    }

private:
    ImWchar16 assign(char32_t c) {
        // The private-use area holds 6400 stand-ins; past that the character cannot be carried
        // and Dear ImGui shows its replacement glyph.
        if (kFirstStandIn + originals_.size() > kLastStandIn) return 0xFFFD;
        const auto stand_in = static_cast<ImWchar16>(kFirstStandIn + originals_.size());
        originals_.push_back(c);
        to_stand_in_.emplace(c, stand_in);
        return stand_in;
    }

    std::unordered_map<char32_t, ImWchar16> to_stand_in_;
    std::vector<char32_t> originals_;
};

StandInTable& table() {
    static StandInTable instance;
    return instance;
}

template <typename Map>
std::string map_characters(std::string_view text, Map map) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t start = pos;
        if (const auto c = decode_utf8(text, pos)) {
            append_utf8(out, map(*c));
        } else {
            out += text[start];  // malformed bytes pass through untouched
            pos = start + 1;
        }
    }
    return out;
}

}  // namespace

const std::vector<char32_t>& drawn_emoji() {
    static const std::vector<char32_t> emoji = {
        0x1F4FB,  // radio
        0x1F534,  // red circle
        0x1F4E5,  // inbox tray
        0x1F50D,  // magnifying glass
        0x1F5D1,  // wastebasket
        0x23F0,   // alarm clock
        0x2708,   // aeroplane
        0x2795,   // heavy plus
        0x2796,   // heavy minus
    };
    return emoji;
}

ImWchar16 stand_in_for(char32_t c) { return table().stand_in(c); }

ImWchar16 display_code_point(char32_t c) {
    return needs_stand_in(c) ? stand_in_for(c) : static_cast<ImWchar16>(c);
}

std::string to_display(std::string_view text) {
    // Plain ASCII and most French text never needs a stand-in: skip the copy's work.
    bool plain = true;
    for (unsigned char byte : text)
        if (byte >= 0xEE) plain = false;  // lead bytes of U+E000 and above
    if (plain) return std::string(text);
    return map_characters(text, [](char32_t c) -> char32_t {
        return needs_stand_in(c) ? stand_in_for(c) : c;
    });
}

std::string from_display(std::string_view display) {
    return map_characters(display, [](char32_t c) -> char32_t {
        return (c >= kFirstStandIn && c <= kLastStandIn) ? table().original(c) : c;
    });
}
