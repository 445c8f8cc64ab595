/*
 * Builds the bytes written to the radio for a LinkCommand and keeps the worker's flags in step
 * with what was asked. build_command_frame visits the command with FrameBuilder, whose overloads
 * supply the command, sub-command and data bytes, while the frame helpers add the header and the
 * end byte. apply_command_to_flags records what the decoder later needs to interpret a reply. It
 * must have run for a SetMode before a following SetDataMode is built, because that frame carries
 * the remembered filter.
 */
#include "comm/civ_commands.hpp"

#include <initializer_list>

#include "comm/civ_values.hpp"
#include "comm/cw_text.hpp"

namespace civ {

namespace {

// FE FE 94 E0, then the given parts in order, then FD.
Frame frame(std::initializer_list<std::span<const std::uint8_t>> parts) {
    Frame bytes;
    bytes.reserve(40);  // the longest frame, text for the keyer: one allocation
    bytes.assign({kPreamble, kPreamble, kRadioAddress, kControllerAddress});
    // The parts are views, copied here, so they need to last only until the call returns;
    // temporaries such as the result of encode_frequency do.
    for (auto part : parts) bytes.insert(bytes.end(), part.begin(), part.end());
    bytes.push_back(kEndOfFrame);
    return bytes;
}

Frame frame(std::initializer_list<std::uint8_t> body) {
    // The explicit span selects the overload taking parts; passing the bytes on as a plain list
    // would call this one again.
    return frame({std::span<const std::uint8_t>(body.begin(), body.size())});
}

Frame level_frame(std::initializer_list<std::uint8_t> head, std::uint8_t level) {
    // Held in a local because the span built from it must stay valid during the call. Level 128
    // becomes 01 28, so an AF gain of 128 goes out as FE FE 94 E0 14 01 01 28 FD.
    const auto encoded = encode_level(level);
    return frame({std::span<const std::uint8_t>(head.begin(), head.size()), encoded});
}

std::uint8_t on_off(bool on) { return on ? 0x01 : 0x00; }

// Visitor with one overload per command: std::visit does not compile if a LinkCommand alternative
// has none, so a new command must be given its frame, or nullopt, here.
struct FrameBuilder {
    std::uint8_t remembered_filter;

    std::optional<Frame> operator()(const SetFrequency& c) const {
        const std::uint8_t command[] = {0x05};
        return frame({command, encode_frequency(c.hz)});
    }
    std::optional<Frame> operator()(const SetMode& c) const { return frame({0x06, ic7300::code_of(c.mode), c.filter}); }
    std::optional<Frame> operator()(const SetDataMode& c) const {
        // Turning data mode on names a filter as well, and SetDataMode has none of its own, hence
        // the remembered one. Turning it off sends 00 in the filter's place.
        return c.on ? frame({0x1A, 0x06, 0x01, remembered_filter}) : frame({0x1A, 0x06, 0x00, 0x00});
    }
    std::optional<Frame> operator()(const SetPtt& c) const { return frame({0x1C, 0x00, on_off(c.on)}); }
    std::optional<Frame> operator()(const SelectVfo& c) const { return frame({0x07, on_off(c.vfo_b)}); }
    std::optional<Frame> operator()(const SwapVfo&) const { return frame({0x07, 0xB0}); }
    std::optional<Frame> operator()(const EqualizeVfo&) const { return frame({0x07, 0xA0}); }
    std::optional<Frame> operator()(const SetSplit& c) const { return frame({0x0F, on_off(c.on)}); }
    std::optional<Frame> operator()(const SetAfGain& c) const { return level_frame({0x14, 0x01}, c.level); }
    std::optional<Frame> operator()(const SetRfGain& c) const { return level_frame({0x14, 0x02}, c.level); }
    std::optional<Frame> operator()(const SetSquelch& c) const { return level_frame({0x14, 0x03}, c.level); }
    std::optional<Frame> operator()(const SetRfPower& c) const { return level_frame({0x14, 0x0A}, c.level); }
    std::optional<Frame> operator()(const SetMicGain& c) const { return level_frame({0x14, 0x0B}, c.level); }
    std::optional<Frame> operator()(const SetCompLevel& c) const { return level_frame({0x14, 0x0E}, c.level); }
    std::optional<Frame> operator()(const SetMonitorLevel& c) const {
        return level_frame({0x14, 0x15}, c.level);
    }
    std::optional<Frame> operator()(const SetPreamp& c) const { return frame({0x16, 0x02, c.value}); }
    std::optional<Frame> operator()(const SetAgc& c) const { return frame({0x16, 0x12, c.value}); }
    std::optional<Frame> operator()(const SetAttenuator& c) const {
        // The on value is 20, not 01, and the decoder compares the reply with the same byte.
        return frame({0x11, static_cast<std::uint8_t>(c.on ? 0x20 : 0x00)});
    }
    std::optional<Frame> operator()(const SetTuner& c) const { return frame({0x1C, 0x01, on_off(c.on)}); }
    std::optional<Frame> operator()(const SetUsbRxLevel& c) const {
        return level_frame({0x1A, 0x05, 0x00, 0x60}, c.level);
    }
    std::optional<Frame> operator()(const SetUsbTxLevel& c) const {
        return level_frame({0x1A, 0x05, 0x00, 0x65}, c.level);
    }
    std::optional<Frame> operator()(const SetOtherFrequency& c) const {
        const std::uint8_t command[] = {0x25, 0x01};
        return frame({command, encode_frequency(c.hz)});
    }
    std::optional<Frame> operator()(const SetOtherMode& c) const {
        return frame({0x26, 0x01, ic7300::code_of(c.mode), on_off(c.data), c.filter});
    }
    std::optional<Frame> operator()(const SetScopeOn& c) const { return frame({0x27, 0x10, on_off(c.on)}); }
    // The same command as SetScopeOn without its data byte, which makes it a read; the reply comes
    // back as ScopeOnRead.
    std::optional<Frame> operator()(const ReadScopeOn&) const { return frame({0x27, 0x10}); }
    std::optional<Frame> operator()(const SetScopeOutput& c) const { return frame({0x27, 0x11, on_off(c.on)}); }
    std::optional<Frame> operator()(const SetScopeFixed& c) const { return frame({0x27, 0x14, 0x00, on_off(c.fixed)}); }
    std::optional<Frame> operator()(const SetScopeSpan& c) const {
        const std::uint8_t command[] = {0x27, 0x15, 0x00};
        // The span travels in the five-byte frequency format: 25000 Hz gives 00 50 02 00 00.
        return frame({command, encode_frequency(c.half_span_hz)});
    }
    std::optional<Frame> operator()(const SetScopeSpeed& c) const { return frame({0x27, 0x1A, 0x00, c.speed}); }
    std::optional<Frame> operator()(const SetKeyerSpeed& c) const { return level_frame({0x14, 0x0C}, c.level); }
    std::optional<Frame> operator()(const SetBreakIn& c) const { return frame({0x16, 0x47, c.value}); }
    std::optional<Frame> operator()(const SendCw& c) const {
        const std::uint8_t command[] = {0x17};
        return frame({command, std::span(reinterpret_cast<const std::uint8_t*>(c.text.data()), c.text.size())});
    }
    // Same command as SendCw, with the stop byte in place of text.
    std::optional<Frame> operator()(const StopCw&) const { return frame({0x17, cw::kStopByte}); }
    // This command and Disconnect write nothing to the radio, so the caller must expect an empty
    // result.
    std::optional<Frame> operator()(const SetTransmitLimit&) const { return std::nullopt; }
    std::optional<Frame> operator()(const Disconnect&) const { return std::nullopt; }
};

}  // namespace

std::optional<Frame> build_command_frame(const LinkCommand& command, std::uint8_t remembered_filter) {
    return std::visit(FrameBuilder{remembered_filter}, command);
}

void apply_command_to_flags(const LinkCommand& command, LinkFlags& flags) {
    // Each flag is touched only by the commands that concern it, so a SetPtt leaves the remembered
    // filter and data mode as they were.
    if (const auto* mode = std::get_if<SetMode>(&command)) flags.remembered_filter = mode->filter;
    if (const auto* data = std::get_if<SetDataMode>(&command)) flags.data_mode = data->on;
    const auto* ptt = std::get_if<SetPtt>(&command);
    if (ptt) flags.transmitting = ptt->on;
    // Text counts as sent until StopCw or a release of the transmitter; keying with SetPtt on
    // leaves the flag unchanged.
    if (std::holds_alternative<SendCw>(command))
        flags.cw_sent = true;
    else if (std::holds_alternative<StopCw>(command) || (ptt && !ptt->on))
        flags.cw_sent = false;
    // Overwritten by every command but Disconnect, so that a later FA is attributed to the latest
    // one: SendCw followed by SetAfGain leaves cw_asked false. The flag for the other VFO follows
    // the same rule.
    if (!std::holds_alternative<Disconnect>(command)) flags.cw_asked = std::holds_alternative<SendCw>(command);
    if (!std::holds_alternative<Disconnect>(command))
        flags.other_vfo_asked = std::holds_alternative<SetOtherFrequency>(command) ||
                                std::holds_alternative<SetOtherMode>(command);
}

bool reaches_other_vfo(std::span<const std::uint8_t> frame) {
    // The size test guards the read of index 4, the command byte after FE FE and the two
    // addresses. FE FE 94 E0 25 01 FD gives true.
    return frame.size() > 4 && (frame[4] == 0x25 || frame[4] == 0x26);
}

}  // namespace civ
