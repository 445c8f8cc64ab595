/*
 * Interprets one complete frame from the radio by its command byte and returns the matching event,
 * or nothing. decode_frame checks the length first, and the helpers index the frame without
 * checking again, so they rely on its minimums. The shared LinkFlags supply what a reply leaves
 * out, such as the data mode or which request an FA refuses, and are updated when a reply settles
 * it.
 */
#include "comm/civ_decoder.hpp"

#include "comm/civ_values.hpp"
#include "common/ic7300.hpp"

namespace civ {

namespace {

// Positions inside a frame: FE FE dst src cmd, then the sub-command or first data byte.
constexpr std::size_t kCommand = 4;
// What sits here depends on the command: for 14 it is the sub-command, for 03 the first byte of
// the frequency.
constexpr std::size_t kByte5 = 5;
constexpr std::size_t kByte6 = 6;
constexpr std::size_t kByte7 = 7;

// The modes the program works in; a reading of another (RTTY, CW-R...) is left out.
std::optional<ic7300::Mode> known_mode(std::uint8_t code) {
    using ic7300::Mode;
    // A code outside the listed modes falls to default, and the callers then drop the whole
    // reading, filter included.
    switch (const Mode mode = ic7300::mode_of(code)) {
        case Mode::lsb:
        case Mode::usb:
        case Mode::am:
        case Mode::cw:
        case Mode::fm: return mode;
        default: return std::nullopt;
    }
}

// The number carried from `first` up to the byte before FD.
std::uint8_t number_from(std::span<const std::uint8_t> frame, std::size_t first) {
    // Needs a frame longer than `first`, or the unsigned count would wrap. A nine-byte level reply
    // read from index 6 leaves 9 - 1 - 6 = 2 bytes, and 01 28 gives 128.
    return decode_number(frame.subspan(first, frame.size() - 1 - first));
}

std::optional<LinkEvent> decode_frequency_frame(std::span<const std::uint8_t> frame) {
    const std::uint64_t hz = decode_frequency(frame.subspan<kByte5, 5>());
    // Digits are not validated while decoding, so this range test is what keeps an impossible
    // frequency from becoming an event.
    if (hz < ic7300::kLowestHz || hz > ic7300::kHighestHz) return std::nullopt;
    return FrequencyRead{hz};
}

std::optional<LinkEvent> decode_mode_frame(std::span<const std::uint8_t> frame, const LinkFlags& flags) {
    const auto mode = known_mode(frame[kByte5]);
    if (!mode) return std::nullopt;
    // Exactly eight bytes means mode and filter alone, so the data mode comes from the flags. From
    // nine bytes on, the data-mode byte sits between them and moves the filter to index 7.
    if (frame.size() == 8) return ModeRead{flags.data_mode, *mode, frame[kByte6]};
    return ModeRead{frame[kByte6] == 0x01, *mode, frame[kByte7]};
}

// 25 01 and 26 01: the VFO not selected. The answer to the frame that asked, whatever it says.
std::optional<LinkEvent> decode_other_vfo_frame(std::span<const std::uint8_t> frame, LinkFlags& flags) {
    // Cleared before any check, so a reading dropped below still ends the wait and a later FA is
    // not taken for its refusal.
    flags.other_vfo_asked = false;
    if (frame[kByte5] != 0x01) return std::nullopt;
    if (frame[kCommand] == 0x25) {
        // The selector 01 shifts everything one byte further than in a plain frequency or mode
        // reply.
        const std::uint64_t hz = decode_frequency(frame.subspan<kByte6, 5>());
        if (hz < ic7300::kLowestHz || hz > ic7300::kHighestHz) return std::nullopt;
        return OtherFrequencyRead{hz};
    }
    const auto mode = known_mode(frame[kByte6]);
    if (!mode) return std::nullopt;
    return OtherModeRead{frame[kByte7] == 0x01, *mode, frame[kByte7 + 1]};
}

// FB or FA: only a refusal of a frame reaching the other VFO or of the keyer's text tells anything.
std::optional<LinkEvent> decode_acknowledgement(std::uint8_t answer, LinkFlags& flags) {
    // Both answers are worked out before the flags are cleared. FB clears them too, so an accepted
    // request cannot be blamed for a later FA.
    const bool refused_other_vfo = answer == 0xFA && flags.other_vfo_asked;
    const bool refused_cw = answer == 0xFA && flags.cw_asked;
    flags.other_vfo_asked = flags.cw_asked = false;
    // The keyer's text takes precedence: with both flags set, only CwRefused is reported and
    // other_vfo_refused stays as it was.
    if (refused_cw) return CwRefused{};
    if (!refused_other_vfo) return std::nullopt;
    // Nothing in the decoder resets this flag, so the refusal outlasts the frame that caused it.
    flags.other_vfo_refused = true;
    return OtherVfoRefused{};
}

std::optional<LinkEvent> decode_level_frame(std::span<const std::uint8_t> frame) {
    const std::uint8_t level = number_from(frame, kByte6);
    switch (frame[kByte5]) {
        case 0x01: return AfGainRead{level};
        case 0x02: return RfGainRead{level};
        case 0x03: return SquelchRead{level};
        case 0x0A: return RfPowerRead{level};
        case 0x0C: return KeyerSpeedRead{level};
        case 0x0B: return MicGainRead{level};
        case 0x0E: return CompLevelRead{level};
        case 0x15: return MonitorLevelRead{level};
        default: return std::nullopt;
    }
}

std::optional<LinkEvent> decode_usb_level_frame(std::span<const std::uint8_t> frame) {
    if (frame[kByte5] != 0x05 || frame[kByte6] != 0x00) return std::nullopt;
    // Indexes 5 to 7 hold 05 00 and the setting's number, so the level starts at 8.
    const std::uint8_t level = number_from(frame, 8);
    switch (frame[kByte7]) {
        case 0x60: return UsbRxLevelRead{level};
        case 0x65: return UsbTxLevelRead{level};
        default: return std::nullopt;
    }
}

std::optional<LinkEvent> decode_transmit_frame(std::span<const std::uint8_t> frame, LinkFlags& flags) {
    // Only 01 counts as on; any other value reads as off.
    const bool on = frame[kByte6] == 0x01;
    switch (frame[kByte5]) {
        // Only 1C 00 changes the transmit flag; a tuner reply, 1C 01, leaves it alone.
        case 0x00: flags.transmitting = on; return TxRead{on};
        case 0x01: return TunerRead{on};
        default: return std::nullopt;
    }
}

}  // namespace

std::optional<LinkEvent> decode_frame(std::span<const std::uint8_t> frame, LinkFlags& flags) {
    // Six bytes is the least accepted, which is the size of an acknowledgement: FE FE E0 94 FB FD.
    if (frame.size() <= kCommand + 1) return std::nullopt;
    const std::size_t length = frame.size();
    // Each command has a minimum length; a shorter frame matches no row and gives nothing.
    switch (frame[kCommand]) {
        // 00 and 01 are what the radio sends unasked when its frequency or mode changes; they are
        // laid out like the replies 03 and 04.
        case 0x03:
        case 0x00:
            // Five bytes up to the command, five of frequency and FD make 11. The selector of
            // command 25 raises that to 12.
            if (length >= 11) return decode_frequency_frame(frame);
            break;
        case 0x04:
        case 0x01:
            if (length >= 8) return decode_mode_frame(frame, flags);
            break;
        case 0x07:
            if (length >= 7 && frame[kByte5] <= 0x01) return VfoRead{frame[kByte5] == 0x01};
            break;
        case 0x0F:
            if (length >= 7) return SplitRead{frame[kByte5] == 0x01};
            break;
        case 0x15:
            // The meter's number is passed on unchecked, so the receiver of the event has to tell
            // the meters apart.
            if (length >= 8) return MeterRead{frame[kByte5], number_from(frame, kByte6)};
            break;
        case 0x11:
            if (length >= 7) return AttenuatorRead{frame[kByte5] == 0x20};
            break;
        case 0x14:
            if (length >= 8) return decode_level_frame(frame);
            break;
        case 0x16:
            if (length >= 8 && frame[kByte5] == 0x02) return PreampRead{frame[kByte6]};
            if (length >= 8 && frame[kByte5] == 0x12) return AgcRead{frame[kByte6]};
            // A break-in value above 02 is dropped, whereas preamp and AGC values pass as
            // received.
            if (length >= 8 && frame[kByte5] == 0x47 && frame[kByte6] <= 0x02) return BreakInRead{frame[kByte6]};
            break;
        case 0x1A:
            if (length >= 11) return decode_usb_level_frame(frame);
            break;
        case 0x1C:
            if (length >= 8) return decode_transmit_frame(frame, flags);
            break;
        case 0x25:
            if (length >= 12) return decode_other_vfo_frame(frame, flags);
            break;
        case 0x26:
            if (length >= 10) return decode_other_vfo_frame(frame, flags);
            break;
        case 0x27:
            if (length >= 8 && frame[kByte5] == 0x10) return ScopeOnRead{frame[kByte6] == 0x01};
            break;
        case 0xFA:
        case 0xFB:
            return decode_acknowledgement(frame[kCommand], flags);
    }
    return std::nullopt;
}

}  // namespace civ
