/*
 * Compares two sets of named values and keeps the new or different ones; names gone from `now` go
 * unreported.
 */
#include "web/web_values.hpp"

WebValues changed_values(const WebValues& sent, const WebValues& now) {
    WebValues changed;
    for (const auto& [name, value] : now) {
        const auto before = sent.find(name);
        if (before == sent.end() || before->second != value) changed.emplace(name, value);
    }
    return changed;
}
