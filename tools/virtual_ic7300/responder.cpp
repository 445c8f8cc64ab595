/*
 * Turns one request frame into one reply frame, reading or changing the shared RadioState on the
 * way. The command byte picks the branch or helper, and the payload's length then tells a read
 * from a setting: selectors alone ask for the current value, selectors plus data change it. Values
 * are checked before they are stored, so a refused setting leaves its field as it was. The replies
 * are addressed to the source of the latest request, which is remembered before the command is
 * looked at. The two broadcasts at the end need no request and go to everyone.
 */
#include "responder.hpp"

#include <algorithm>
#include <iterator>
#include <string_view>

#include "comm/civ_values.hpp"
#include "comm/cw_text.hpp"

namespace vradio {

namespace {

using Payload = std::span<const std::uint8_t>;

// A one-off byte list usable as a frame part.
struct Part {
    std::vector<std::uint8_t> bytes;
    Part(std::initializer_list<std::uint8_t> list) : bytes(list) {}
    // The span views this object's own bytes. A temporary Part in a reply call lives until the
    // full expression ends, by which time radio_frame has copied the bytes; a span kept longer
    // would dangle.
    operator Payload() const { return bytes; }
};

std::uint8_t on_off(bool on) { return on ? 0x01 : 0x00; }

// The keys of the levels map are the list of accepted sub-commands: an entry added there becomes
// readable and settable without a change here.
bool is_level_item(std::uint8_t sub, const RadioState& state) { return state.levels.count(sub) != 0; }

}  // namespace

Bytes Responder::answer(const FrameView& request, Clock::time_point now) {
    // Only the radio's own address is answered, so a frame sent to address 00 gets no reply
    // either.
    if (request.destination() != kOwnAddress) return {};
    // Has to come before the switch: reply, ok and refused all address their frame to asker_.
    asker_ = request.source();
    const Payload payload = request.payload();
    auto& vfo = state_.active();
    // A break means that the command is known but its payload has the wrong length or value; it
    // shares the refusal after the switch with unknown commands.
    switch (request.command()) {
        case 0x03:
            if (payload.empty()) return reply({Part{0x03}, civ::encode_frequency(vfo.hz)});
            break;
        case 0x04:
            if (payload.empty()) return reply({Part{0x04, vfo.mode, on_off(vfo.data), vfo.filter}});
            break;
        case 0x05:
            if (payload.size() == 5) {
                // Ten BCD digits, the lowest pair first: 14,074,000 Hz arrives as 00 40 07 14 00.
                const auto hz = civ::decode_frequency(payload.first<5>());
                if (!is_tunable(hz)) return refused();
                vfo.hz = hz;
                return ok();
            }
            break;
        case 0x06:
            if (payload.size() == 2 && is_valid_mode(payload[0]) && payload[1] >= 1 && payload[1] <= 3) {
                vfo.mode = payload[0];
                vfo.filter = payload[1];
                return ok();
            }
            break;
        case 0x07: return answer_vfo(payload);
        case 0x0F:
            if (payload.empty()) return reply({Part{0x0F, on_off(state_.split)}});
            if (payload.size() == 1 && payload[0] <= 0x01) {
                state_.split = payload[0] == 0x01;
                return ok();
            }
            break;
        case 0x11:
            // On is 0x20 on the wire rather than 1, so on_off does not fit here, and a write of 01
            // is refused.
            if (payload.empty()) return reply({Part{0x11, static_cast<std::uint8_t>(state_.attenuator ? 0x20 : 0x00)}});
            if (payload.size() == 1 && (payload[0] == 0x00 || payload[0] == 0x20)) {
                state_.attenuator = payload[0] == 0x20;
                return ok();
            }
            break;
        case 0x14: return answer_level(payload);
        case 0x15: return answer_meter(payload);
        case 0x16: return answer_function(payload);
        case 0x17: return answer_cw(payload, now);
        case 0x1A: return answer_extended(payload);
        case 0x1C: return answer_transmit(payload, now);
        case 0x25: return answer_either_frequency(payload);
        case 0x26: return answer_either_mode(payload);
        case 0x27: return answer_scope(payload);
    }
    return refused();
}

// 07: bare "select VFO mode", 00/01 select, B0 swap, A0 copy the selected VFO to the other. Like
// the IC-7300, a bare 07 reads nothing: it only gets FB (this radio has no memory mode to leave).
Bytes Responder::answer_vfo(Payload payload) {
    if (payload.empty()) return ok();
    if (payload.size() != 1) return refused();
    switch (payload[0]) {
        case 0x00:
        case 0x01: state_.on_vfo_b = payload[0] == 0x01; return ok();
        // The contents change places while on_vfo_b stays, so the selected VFO takes on the other
        // one's frequency, mode, filter and data flag.
        case 0xB0: std::swap(state_.vfos[0], state_.vfos[1]); return ok();
        case 0xA0: state_.other() = state_.active(); return ok();
        default: return refused();
    }
}

// 25 00|01 [frequency]: the selected or the other VFO's frequency, read or set without selecting.
Bytes Responder::answer_either_frequency(Payload payload) {
    // The selector is limited to 00 and 01 here because RadioState::vfo would take any other value
    // for the unselected VFO.
    if (state_.old_firmware || payload.empty() || payload[0] > 0x01) return refused();
    VfoSettings& vfo = state_.vfo(payload[0]);
    if (payload.size() == 1) return reply({Part{0x25, payload[0]}, civ::encode_frequency(vfo.hz)});
    // Six bytes are the selector and five BCD bytes.
    if (payload.size() != 6) return refused();
    const auto hz = civ::decode_frequency(payload.subspan<1, 5>());
    if (!is_tunable(hz)) return refused();
    vfo.hz = hz;
    return ok();
}

// 26 00|01 [mode [data [filter]]]: the same for mode, data mode and filter.
Bytes Responder::answer_either_mode(Payload payload) {
    if (state_.old_firmware || payload.empty() || payload[0] > 0x01) return refused();
    VfoSettings& vfo = state_.vfo(payload[0]);
    if (payload.size() == 1) return reply({Part{0x26, payload[0], vfo.mode, on_off(vfo.data), vfo.filter}});
    // All three checks come before the first assignment, so a bad filter cannot leave a new mode
    // behind. Fields left out keep their values: 26 01 03 puts the unselected VFO in CW and
    // touches neither its data flag nor its filter.
    if (payload.size() > 4 || !is_valid_mode(payload[1])) return refused();
    if (payload.size() >= 3 && payload[2] > 0x01) return refused();
    if (payload.size() == 4 && (payload[3] < 1 || payload[3] > 3)) return refused();
    vfo.mode = payload[1];
    if (payload.size() >= 3) vfo.data = payload[2] == 0x01;
    if (payload.size() == 4) vfo.filter = payload[3];
    return ok();
}

// 27 10 scope on, 27 11 sweeps to the controller, 27 14 00 fixed mode, 27 15 00 half span,
// 27 1A 00 sweep speed: each read without its value, set with it.
Bytes Responder::answer_scope(Payload payload) {
    ScopeSettings& scope = state_.scope;
    if (payload.empty()) return refused();
    const std::uint8_t item = payload[0];
    // These two items have no 00 after the item byte, so they must be handled before the check for
    // it further down.
    if (item == 0x10 || item == 0x11) {
        bool& setting = item == 0x10 ? scope.on : scope.output;
        if (payload.size() == 1) return reply({Part{0x27, item, on_off(setting)}});
        if (payload.size() != 2 || payload[1] > 0x01) return refused();
        setting = payload[1] == 0x01;
        return ok();
    }
    // For the remaining items a read is exactly two bytes, and the value of a setting starts at
    // payload[2].
    if (payload.size() < 2 || payload[1] != 0x00) return refused();
    if (item == 0x14) {
        if (payload.size() == 2) return reply({Part{0x27, 0x14, 0x00, on_off(scope.fixed)}});
        if (payload.size() != 3 || payload[2] > 0x01) return refused();
        // The edges are taken only on the change from centred to fixed; repeating the command
        // while already fixed keeps them, even if the dial has moved. With the dial on 14,074,000
        // and a half span of 25,000 they become 14,049,000 and 14,099,000.
        if (payload[2] == 0x01 && !scope.fixed) {
            // Fixed edges are where the centred sweep was.
            scope.fixed_low_hz = state_.active().hz - scope.half_span_hz;
            scope.fixed_high_hz = state_.active().hz + scope.half_span_hz;
        }
        scope.fixed = payload[2] == 0x01;
        return ok();
    }
    if (item == 0x15) {
        if (payload.size() == 2) return reply({Part{0x27, 0x15, 0x00}, civ::encode_frequency(scope.half_span_hz)});
        // Item, 00 and five BCD bytes.
        if (payload.size() != 7) return refused();
        const auto hz = civ::decode_frequency(payload.subspan<2, 5>());
        constexpr std::uint64_t kSpans[] = {2'500, 5'000, 10'000, 25'000, 50'000, 100'000, 250'000, 500'000};
        // The half span must match an entry exactly, so 30,000 is refused rather than rounded. The
        // largest entry also keeps the narrowing below from losing digits.
        if (std::find(std::begin(kSpans), std::end(kSpans), hz) == std::end(kSpans)) return refused();
        scope.half_span_hz = static_cast<std::uint32_t>(hz);
        return ok();
    }
    if (item == 0x1A) {
        if (payload.size() == 2) return reply({Part{0x27, 0x1A, 0x00, scope.speed}});
        if (payload.size() != 3 || payload[2] > 0x02) return refused();
        scope.speed = payload[2];
        return ok();
    }
    return refused();
}

Bytes Responder::answer_level(Payload payload) {
    // The lookup also protects the map: operator[] on the next line would otherwise create a level
    // for an unknown sub-command.
    if (payload.empty() || !is_level_item(payload[0], state_)) return refused();
    std::uint8_t& level = state_.levels[payload[0]];
    if (payload.size() == 1) return reply({Part{0x14, payload[0]}, civ::encode_level(level)});
    // A setting is the sub-command and two bytes of level.
    if (payload.size() != 3) return refused();
    level = civ::decode_number(payload.subspan(1));
    return ok();
}

// Meters can only be read, so extra bytes are refused, as is a sub-command for which meters_ gives
// no reading.
Bytes Responder::answer_meter(Payload payload) {
    if (payload.size() != 1) return refused();
    const auto reading = meters_.read(payload[0], state_);
    if (!reading) return refused();
    return reply({Part{0x15, payload[0]}, civ::encode_level(*reading)});
}

// 16 02 preamp (0..2), 16 12 AGC (1..3), 16 47 break-in (off, semi, full).
Bytes Responder::answer_function(Payload payload) {
    // One row for each sub-command: the pointer to member names the RadioState field, so a single
    // path below reads, checks and stores all of them. A new one-byte setting needs only a row.
    struct Item {
        std::uint8_t sub;
        std::uint8_t RadioState::*setting;
        std::uint8_t lowest, highest;
    };
    static constexpr Item kItems[] = {{0x02, &RadioState::preamp, 0, 2},
                                      {0x12, &RadioState::agc, 1, 3},
                                      {0x47, &RadioState::break_in, kBreakInOff, kBreakInFull}};
    if (payload.empty()) return refused();
    const auto item = std::find_if(std::begin(kItems), std::end(kItems), [&](const Item& i) { return i.sub == payload[0]; });
    if (item == std::end(kItems)) return refused();
    std::uint8_t& setting = state_.*item->setting;
    if (payload.size() == 1) return reply({Part{0x16, payload[0], setting}});
    // Both limits are inclusive: AGC accepts 1 to 3 and refuses 0, while the preamp accepts 0.
    if (payload.size() != 2 || payload[1] < item->lowest || payload[1] > item->highest) return refused();
    setting = payload[1];
    return ok();
}

// 17 text: the keyer sends it after what it holds; 17 FF: the keyer stops.
Bytes Responder::answer_cw(Payload payload, Clock::time_point now) {
    // Only a lone stop byte stops the keyer; within a longer payload it is passed on as part of
    // the text.
    if (payload.size() == 1 && payload[0] == civ::cw::kStopByte) {
        keyer_.stop(now);
        return ok();
    }
    // The view points into the request frame and is valid only as long as that frame.
    const std::string_view text(reinterpret_cast<const char*>(payload.data()), payload.size());
    // The keyer decides whether the text is acceptable, an empty one included.
    return keyer_.send(text, now) ? ok() : refused();
}

// 1A 05 00 60/65: USB audio levels; 1A 06: data mode with its filter.
Bytes Responder::answer_extended(Payload payload) {
    if (payload.size() >= 3 && payload[0] == 0x05 && payload[1] == 0x00 && (payload[2] == 0x60 || payload[2] == 0x65)) {
        std::uint8_t& level = payload[2] == 0x60 ? state_.usb_rx_level : state_.usb_tx_level;
        if (payload.size() == 3) return reply({Part{0x1A, 0x05, 0x00, payload[2]}, civ::encode_level(level)});
        if (payload.size() != 5) return refused();
        level = civ::decode_number(payload.subspan(3));
        return ok();
    }
    if (!payload.empty() && payload[0] == 0x06) {
        auto& vfo = state_.active();
        // With data mode off the filter is reported as 0, though the VFO still holds its own.
        if (payload.size() == 1) return reply({Part{0x1A, 0x06, on_off(vfo.data), static_cast<std::uint8_t>(vfo.data ? vfo.filter : 0)}});
        if (payload.size() != 3 || payload[1] > 0x01) return refused();
        vfo.data = payload[1] == 0x01;
        // A filter outside 1 to 3, or one sent while switching data off, is ignored but still
        // acknowledged: 06 00 00 clears the data flag and keeps the filter.
        if (vfo.data && payload[2] >= 1 && payload[2] <= 3) vfo.filter = payload[2];
        return ok();
    }
    return refused();
}

// 1C 00: transmit state, 1C 01: antenna tuner (02 starts a tuning cycle, which ends at once here).
// Dropping transmit stops the keyer too.
Bytes Responder::answer_transmit(Payload payload, Clock::time_point now) {
    if (payload.empty() || payload[0] > 0x01) return refused();
    bool& setting = payload[0] == 0x00 ? state_.transmitting : state_.tuner;
    if (payload.size() == 1) return reply({Part{0x1C, payload[0], on_off(setting)}});
    // The highest value depends on the item: 02 is accepted for the tuner and refused for
    // transmit.
    if (payload.size() != 2 || payload[1] > (payload[0] == 0x01 ? 0x02 : 0x01)) return refused();
    // A tuner value of 02 is stored as on, the state after the cycle. The reference means that the
    // transmit flag is already cleared when the keyer is stopped.
    setting = payload[1] != 0x00;
    // Runs on every transmit-off write, even if the radio was not transmitting; switching the
    // tuner off leaves the keyer alone.
    if (payload[0] == 0x00 && !setting) keyer_.stop(now);
    return ok();
}

// An ok to a controller at E0 comes out as FE FE E0 94 FB FD.
Bytes Responder::reply(std::initializer_list<Payload> parts) const { return radio_frame(asker_, parts); }
Bytes Responder::ok() const { return reply({Part{0xFB}}); }
Bytes Responder::refused() const { return reply({Part{0xFA}}); }

// For a dial on 14,074,000 Hz the frame is FE FE 00 94 00 00 40 07 14 00 FD.
Bytes frequency_broadcast(const RadioState& state) {
    return radio_frame(kEveryone, {Part{0x00}, civ::encode_frequency(state.active().hz)});
}

// Carries the mode and the filter; the data flag is not part of it.
Bytes mode_broadcast(const RadioState& state) {
    return radio_frame(kEveryone, {Part{0x01, state.active().mode, state.active().filter}});
}

}  // namespace vradio
