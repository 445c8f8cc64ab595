#include "comm/command_coalescing.hpp"

#include <algorithm>
#include <iterator>

namespace civ {

namespace {

enum class Role { action, level, setting };

Role role_of(const LinkCommand& command) {
    return std::visit(
        [](const auto& c) {
            using Kind = std::decay_t<decltype(c)>;
            if constexpr (std::is_same_v<Kind, SetPtt> || std::is_same_v<Kind, SelectVfo> ||
                          std::is_same_v<Kind, SwapVfo> || std::is_same_v<Kind, EqualizeVfo> ||
                          std::is_same_v<Kind, Disconnect>) {
                return Role::action;
            } else if constexpr (std::is_same_v<Kind, SetAfGain> || std::is_same_v<Kind, SetRfGain> ||
                                 std::is_same_v<Kind, SetSquelch> || std::is_same_v<Kind, SetMicGain> ||
                                 std::is_same_v<Kind, SetRfPower> || std::is_same_v<Kind, SetCompLevel> ||
                                 std::is_same_v<Kind, SetMonitorLevel> || std::is_same_v<Kind, SetUsbRxLevel> ||
                                 std::is_same_v<Kind, SetUsbTxLevel>) {
                return Role::level;
            } else {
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
        if (queued[later].index() == queued[at].index()) return true;
        if (!independent(queued[at], queued[later])) return false;
    }
    return false;
}

bool is_ptt(const LinkCommand& command) { return std::holds_alternative<SetPtt>(command); }

}  // namespace

std::vector<LinkCommand> coalesce_commands(const std::vector<LinkCommand>& queued) {
    std::vector<LinkCommand> kept;
    for (std::size_t at = 0; at < queued.size(); ++at)
        if (!overwritten_later(queued, at)) kept.push_back(queued[at]);
    return kept;
}

std::vector<LinkCommand> closing_commands(const std::vector<LinkCommand>& queued, bool transmitting) {
    const bool receive_queued = std::find(queued.begin(), queued.end(), LinkCommand{SetPtt{false}}) != queued.end();
    // Without the transmitter switching in between, the settings coalesce further.
    std::vector<LinkCommand> settings;
    std::copy_if(queued.begin(), queued.end(), std::back_inserter(settings), [](const LinkCommand& c) { return !is_ptt(c); });
    std::vector<LinkCommand> closing;
    if (transmitting || receive_queued) closing.push_back(SetPtt{false});
    for (LinkCommand& command : coalesce_commands(settings)) closing.push_back(std::move(command));
    return closing;
}

}  // namespace civ
