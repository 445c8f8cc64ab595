#pragma once
// The messages between the program and a page over its WebSocket: JSON text one way and the
// other, scope sweeps as compact binary frames to the page.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/ic7300.hpp"
#include "web/page_actions.hpp"
#include "web/web_values.hpp"

namespace web {

// A page's text message longer than this closes its connection.
inline constexpr std::size_t kMaxPageMessage = 1024;

// "USB", "CW-R"... as the page shows the modes.
const char* mode_token(ic7300::Mode mode);
std::optional<ic7300::Mode> mode_from_token(std::string_view token);

// A page's message, or nothing when it is not one (malformed, unknown, out of range).
std::optional<page::Action> decode_page_message(std::string_view text);

// The first message: the program's version, whether audio is offered, the meters' full scales.
std::string encode_hello(std::string_view version);
// {"type":"state","values":{...}}
std::string encode_state(const WebValues& values);
// Why an action was refused, shown a moment.
std::string encode_notice(std::string_view text);
// Why the page is turned away; its connection closes after it.
std::string encode_refused(std::string_view text);
// A sweep: kind 1, flags (bit 0: out of range), the edges as little-endian 32-bit hertz, then the points.
std::vector<std::uint8_t> encode_sweep(std::int64_t low_hz, std::int64_t high_hz, bool out_of_range,
                                       std::span<const std::uint8_t> points);

}  // namespace web
