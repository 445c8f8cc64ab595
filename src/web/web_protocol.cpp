/*
 * Translates between the page's messages and the program's types. Incoming text passes a size
 * limit, a JSON parse that does not throw, and then decode, which yields an action only when its
 * fields have the right type and range. Outgoing messages are JSON objects marked by "type",
 * except sweeps, which are packed as bytes. Nothing here keeps state between calls.
 */
#include "web/web_protocol.hpp"

#include <nlohmann/json.hpp>

#include <array>
#include <utility>

namespace web {
namespace {

using nlohmann::json;
using ic7300::Mode;

// Both directions of the mode translation search this one table, so a mode added here is at once
// sent and accepted.
constexpr std::array<std::pair<Mode, const char*>, 8> kModeTokens = {{
    {Mode::lsb, "LSB"}, {Mode::usb, "USB"}, {Mode::am, "AM"}, {Mode::cw, "CW"},
    {Mode::rtty, "RTTY"}, {Mode::fm, "FM"}, {Mode::cw_r, "CW-R"}, {Mode::rtty_r, "RTTY-R"},
}};

// The IC-7300 tunes 30 kHz to 74.8 MHz; anything far outside is not a frequency.
constexpr std::int64_t kHighestHz = 1'000'000'000;

// Takes only JSON integers: 7 passes, while 7.0 and "7" give nothing, as does a missing field.
std::optional<std::int64_t> whole(const json& message, const char* name) {
    const auto found = message.find(name);
    if (found == message.end() || !found->is_number_integer()) return std::nullopt;
    return found->get<std::int64_t>();
}

// Only true and false count; 0, 1 or "true" give nothing.
std::optional<bool> flag(const json& message, const char* name) {
    const auto found = message.find(name);
    if (found == message.end() || !found->is_boolean()) return std::nullopt;
    return found->get<bool>();
}

std::optional<std::string> text(const json& message, const char* name) {
    const auto found = message.find(name);
    if (found == message.end() || !found->is_string()) return std::nullopt;
    return found->get<std::string>();
}

// A whole number within [low, high].
std::optional<std::int64_t> within(const json& message, const char* name, std::int64_t low, std::int64_t high) {
    const auto value = whole(message, name);
    if (!value || *value < low || *value > high) return std::nullopt;
    return value;
}

// Each branch returns only when its fields are valid; otherwise control falls through to the final
// nullopt, the same result as for an unknown type. For example, type "tuneSteps" with step 100 and
// steps -3 becomes TuneSteps{100, -3}, while step 0 is refused. Extra fields are ignored.
std::optional<page::Action> decode(const json& message) {
    const auto type = text(message, "type");
    if (!type) return std::nullopt;
    if (*type == "tune") {
        if (const auto hz = within(message, "hz", 0, kHighestHz)) return page::Tune{*hz};
    } else if (*type == "tuneSteps") {
        const auto step = within(message, "step", 1, 1'000'000);
        const auto steps = within(message, "steps", -1000, 1000);
        if (step && steps) return page::TuneSteps{static_cast<std::uint64_t>(*step), *steps};
    } else if (*type == "vfo") {
        const auto vfo = text(message, "vfo");
        // A missing field compares unequal to both letters, so the optional is read only when it
        // holds one of them.
        if (vfo == "A" || vfo == "B") return page::SelectVfo{*vfo == "B"};
    } else if (*type == "swap") {
        return page::SwapVfo{};
    } else if (*type == "equalize") {
        return page::EqualizeVfo{};
    } else if (*type == "split") {
        if (const auto on = flag(message, "on")) return page::Split{*on};
    } else if (*type == "mode") {
        if (const auto token = text(message, "mode"))
            if (const auto mode = mode_from_token(*token)) return page::SelectMode{*mode};
    } else if (*type == "data") {
        if (const auto on = flag(message, "on")) return page::DataMode{*on};
    } else if (*type == "filter") {
        if (const auto filter = within(message, "filter", 1, 3)) return page::Filter{static_cast<std::uint8_t>(*filter)};
    } else if (*type == "preamp") {
        if (const auto preamp = within(message, "preamp", 0, 2)) return page::Preamp{static_cast<std::uint8_t>(*preamp)};
    } else if (*type == "agc") {
        if (const auto agc = within(message, "agc", 1, 3)) return page::Agc{static_cast<std::uint8_t>(*agc)};
    } else if (*type == "attenuator") {
        if (const auto on = flag(message, "on")) return page::Attenuator{*on};
    } else if (*type == "ptt") {
        if (const auto on = flag(message, "on")) return page::Ptt{*on};
    } else if (*type == "heartbeat") {
        return page::Heartbeat{};
    } else if (*type == "scope") {
        if (const auto on = flag(message, "on")) return page::Scope{*on};
    }
    return std::nullopt;
}

json to_json(const WebValue& value) {
    return std::visit(
        [](const auto& held) -> json {
            using Held = std::decay_t<decltype(held)>;
            // An empty value is sent as null, so its name still reaches the page.
            if constexpr (std::is_same_v<Held, std::monostate>) return nullptr;
            else return held;
        },
        value);
}

// Text from the program's own strings, which may in principle hold broken UTF-8: replaced, never thrown.
std::string dump(const json& message) { return message.dump(-1, ' ', false, json::error_handler_t::replace); }

void put_le32(std::vector<std::uint8_t>& bytes, std::uint32_t value) {
    // Lowest byte first whatever the machine's own order: 14,074,000 is 0x00D6C090 and goes out as
    // 90 C0 D6 00.
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<std::uint8_t>(value >> shift));
}

}  // namespace

const char* mode_token(Mode mode) {
    for (const auto& [known, token] : kModeTokens)
        if (known == mode) return token;
    // Callers can use the result as text without a null check, even for a mode the table lacks.
    return "?";
}

std::optional<Mode> mode_from_token(std::string_view token) {
    for (const auto& [mode, known] : kModeTokens)
        if (token == known) return mode;
    return std::nullopt;
}

std::optional<page::Action> decode_page_message(std::string_view text) {
    if (text.size() > kMaxPageMessage) return std::nullopt;
    // With exceptions off, malformed text gives a discarded value, which is not an object and so
    // fails the next test.
    const json message = json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (!message.is_object()) return std::nullopt;
    return decode(message);
}

std::string encode_hello(std::string_view version) {
    return dump({{"type", "hello"},
                 {"version", version},
                 {"audio", false},
                 {"fullScale", {{"sMeter", 241}, {"po", 213}, {"swr", 120}, {"alc", 120}, {"comp", 210}}}});
}

std::string encode_state(const WebValues& values) {
    // Starts as an object so that an empty set of values is written as {} and not as null.
    json entries = json::object();
    for (const auto& [name, value] : values) entries[name] = to_json(value);
    return dump({{"type", "state"}, {"values", std::move(entries)}});
}

std::string encode_notice(std::string_view text) { return dump({{"type", "notice"}, {"text", text}}); }

std::string encode_refused(std::string_view text) { return dump({{"type", "refused"}, {"text", text}}); }

std::vector<std::uint8_t> encode_sweep(std::int64_t low_hz, std::int64_t high_hz, bool out_of_range,
                                       std::span<const std::uint8_t> points) {
    std::vector<std::uint8_t> bytes;
    // The header takes 10 bytes: kind, flags and two edges of four bytes each.
    bytes.reserve(10 + points.size());
    bytes.push_back(1);
    bytes.push_back(out_of_range ? 1 : 0);
    // The edge must fit a signed 32-bit number, which reaches 2,147,483,647 Hz.
    put_le32(bytes, static_cast<std::uint32_t>(static_cast<std::int32_t>(low_hz)));
    put_le32(bytes, static_cast<std::uint32_t>(static_cast<std::int32_t>(high_hz)));
    // An out-of-range sweep ends after its header, so its frame is exactly 10 bytes long.
    if (!out_of_range) bytes.insert(bytes.end(), points.begin(), points.end());
    return bytes;
}

}  // namespace web
