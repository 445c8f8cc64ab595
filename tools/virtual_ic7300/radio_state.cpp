/*
 * Checks on mode and frequency; both frequency limits themselves count as tunable.
 */
#include "radio_state.hpp"

#include "common/ic7300.hpp"

namespace vradio {

bool is_valid_mode(std::uint8_t mode) { return ic7300::is_mode(mode); }

bool is_tunable(std::uint64_t hz) { return hz >= ic7300::kLowestHz && hz <= ic7300::kHighestHz; }

}  // namespace vradio
