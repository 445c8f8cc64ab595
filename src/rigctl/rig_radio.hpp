#pragma once
// This radio as the rig-control protocol names it: mode tokens, the filter nearest a client's
// passband, level tokens, and the description a client reads once when it connects.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/ic7300.hpp"
#include "rigctl/rig_messages.hpp"

namespace rig {

struct ModeToken {
    ic7300::Mode mode;
    bool data;
};

// "USB" -> USB, "PKTUSB" -> USB with data mode; nothing for a mode this radio lacks.
std::optional<ModeToken> mode_from_token(std::string_view token);
// The token of a mode code and data flag; data with AM or CW has no token of its own.
std::string mode_token(ic7300::Mode mode, bool data);

// The filter whose width is nearest to `passband` (the wider one on a tie).
std::uint8_t filter_for_passband(ic7300::Mode mode, std::int64_t passband);

std::optional<Level> level_from_token(std::string_view token);
bool level_is_settable(Level level);
// Whether a client's value for that level is one it can take.
bool level_value_fits(Level level, double value);

// The reply to \dump_state, ending with "done\n".
const std::string& radio_description();

}  // namespace rig
