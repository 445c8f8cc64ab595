/*
 * Replaces call sign markers in memory texts in one left-to-right pass.
 */
#include "app/cw_keyer.hpp"

std::string expand_cw_memory(std::string_view text, std::string_view callsign) {
    std::string expanded;
    for (std::size_t at = 0;;) {
        const std::size_t field = text.find(kCallsignField, at);
        // With no marker left, the huge count makes substr take the whole tail.
        expanded += text.substr(at, field - at);
        if (field == std::string_view::npos) return expanded;
        expanded += callsign;
        at = field + kCallsignField.size();
    }
}
