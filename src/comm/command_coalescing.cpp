/*
 * Shortens a queue of commands without changing the state the radio ends in. coalesce_commands
 * drops a setting that a later one of the same kind replaces, provided nothing between them
 * depends on it. closing_commands prepares what is written as the link ends: transmission is
 * stopped first, then the remaining settings follow, coalesced.
 */
#include "comm/command_coalescing.hpp"

#include <algorithm>
#include <iterator>

namespace civ {

namespace {

// Actions are never dropped and block coalescing across them. Levels do not interact with other
// levels or settings, while two different settings may.
enum class Role { action, level, setting };

Role role_of(const LinkCommand& command) {
    return std::visit(
        [](const auto& c) {
            using Kind = std::decay_t<decltype(c)>;
            if constexpr (std::is_same_v<Kind, SetPtt> || std::is_same_v<Kind, SelectVfo> ||
                          std::is_same_v<Kind, SwapVfo> || std::is_same_v<Kind, EqualizeVfo> ||
                          std::is_same_v<Kind, SendCw> || std::is_same_v<Kind, StopCw> ||
                          std::is_same_v<Kind, Disconnect>) {
                return Role::action;
            } else if constexpr (std::is_same_v<Kind, SetAfGain> || std::is_same_v<Kind, SetRfGain> ||
                                 std::is_same_v<Kind, SetSquelch> || std::is_same_v<Kind, SetMicGain> ||
                                 std::is_same_v<Kind, SetRfPower> || std::is_same_v<Kind, SetCompLevel> ||
                                 std::is_same_v<Kind, SetMonitorLevel> || std::is_same_v<Kind, SetUsbRxLevel> ||
                                 std::is_same_v<Kind, SetUsbTxLevel> || std::is_same_v<Kind, SetKeyerSpeed>) {
                return Role::level;
            } else {
                // A kind not listed above lands here, the cautious choice for a level; a new
                // command that acts on the radio must be added to the actions, or it could be
                // dropped.
                return Role::setting;
            }
        },
        command);
}

// Whether `between`, written after `setting`, leaves the radio as if `setting` had not been written.
bool independent(const LinkCommand& setting, const LinkCommand& between) {
    const Role role = role_of(between);
    if (role == Role::action) return false;
    return role_of(setting) == Role::level || role == Role::level;
}

bool overwritten_later(const std::vector<LinkCommand>& queued, std::size_t at) {
    if (role_of(queued[at]) == Role::action) return false;
    for (std::size_t later = at + 1; later < queued.size(); ++later) {
        // Tested before independence, since two settings of the same kind would otherwise block
        // each other. AF gain 10, mode, AF gain 20 loses the first gain; frequency, mode,
        // frequency keeps all three, because the mode may depend on the first frequency.
        if (queued[later].index() == queued[at].index()) return true;
        if (!independent(queued[at], queued[later])) return false;
    }
    return false;
}

// What keys the radio or ends its keying: never written with the settings of a link that is ending.
bool keys_or_ends(const LinkCommand& command) {
    return std::holds_alternative<SetPtt>(command) || std::holds_alternative<SendCw>(command) ||
           std::holds_alternative<StopCw>(command);
}

}  // namespace

std::vector<LinkCommand> coalesce_commands(const std::vector<LinkCommand>& queued) {
    std::vector<LinkCommand> kept;
    // The last of a kind survives at its own place, so the order of the kept commands is
    // unchanged.
    for (std::size_t at = 0; at < queued.size(); ++at)
        if (!overwritten_later(queued, at)) kept.push_back(queued[at]);
    return kept;
}

std::vector<LinkCommand> closing_commands(const std::vector<LinkCommand>& queued, bool transmitting, bool cw_sent) {
    // Compares values as well as kinds, so a queued SetPtt on does not count as a release.
    const auto is_queued = [&](const LinkCommand& c) { return std::find(queued.begin(), queued.end(), c) != queued.end(); };
    // Without the transmitter switching in between, the settings coalesce further.
    std::vector<LinkCommand> settings;
    std::copy_if(queued.begin(), queued.end(), std::back_inserter(settings),
                 [](const LinkCommand& c) { return !keys_or_ends(c); });
    std::vector<LinkCommand> closing;
    // Each stop is written at most once, ahead of the settings, so the radio is not left keyed
    // while they go out. A queued SendCw or SetPtt on is discarded.
    if (cw_sent || is_queued(StopCw{})) closing.push_back(StopCw{});
    if (transmitting || is_queued(SetPtt{false})) closing.push_back(SetPtt{false});
    for (LinkCommand& command : coalesce_commands(settings)) closing.push_back(std::move(command));
    return closing;
}

}  // namespace civ
