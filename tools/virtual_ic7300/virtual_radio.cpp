/*
 * Ties the serial line, the responder, the keyer and the scope to one radio state. Controller
 * bytes are cut into frames, logged and answered by serve_line; operator commands arrive as text
 * in control; run_due does the work that depends on time, and next_due_at tells when it is next
 * needed. Outgoing frames all pass through send, so silence applies to answers, broadcasts and
 * sweeps alike.
 */
#include "virtual_radio.hpp"

#include <cstdio>
#include <sstream>

namespace vradio {

// The responder keeps references to this object's state_, meters_ and keyer_, so they must stay in
// place for as long as it is used.
VirtualRadio::VirtualRadio(PtyLine line, FrameLog& log, std::uint32_t seed, bool silent)
    : line_(std::move(line)), log_(log), meters_(seed), keyer_(state_), responder_(state_, meters_, keyer_),
      scope_(seed), silent_(silent) {}

std::optional<std::chrono::steady_clock::time_point> VirtualRadio::next_sweep_at() const {
    if (!state_.scope.on || !state_.scope.output) return std::nullopt;
    return next_sweep_;
}

std::optional<std::chrono::steady_clock::time_point> VirtualRadio::next_due_at() const {
    const auto sweep = next_sweep_at();
    const auto keyer = keyer_.next_change_at();
    // The earlier of the two when both exist, otherwise the one that does, or nothing when neither
    // is pending.
    if (sweep && keyer) return std::min(*sweep, *keyer);
    return sweep ? sweep : keyer;
}

void VirtualRadio::run_due(std::chrono::steady_clock::time_point now) {
    // Comes before the early return, since the keyer must move on even when no sweep is due.
    keyer_.advance(now);
    const auto sweep = next_sweep_at();
    // With a sweep due at 1000 ms and a period of 66, running at 1010 puts the next at 1066 and
    // keeps the rhythm; running at 1500 puts it at 1500.
    if (!sweep || now < *sweep) return;
    for (const Bytes& frame : scope_.sweep(state_)) send(frame);
    // A sweep late by more than a period is not made up for.
    next_sweep_ = std::max(*sweep + Scope::period(state_.scope.speed), now);
}

void VirtualRadio::serve_line() {
    // An unfinished frame stays in the splitter until a later call brings its end.
    splitter_.append(line_.read_available());
    for (Bytes frame = splitter_.next(); !frame.empty(); frame = splitter_.next()) {
        log_.received(frame);
        // FrameView reads fixed positions without checks; it relies on the splitter returning at
        // least six bytes.
        const Bytes answer = responder_.answer(FrameView{frame}, std::chrono::steady_clock::now());
        if (!answer.empty()) send(answer);
    }
}

// A branch returns once it accepts its words. A missing, malformed or out-of-range value falls
// through to the message at the end, and the radio keeps running.
VirtualRadio::After VirtualRadio::control(const std::string& line) {
    std::istringstream words(line);
    std::string action;
    words >> action;
    if (action == "dial") {
        std::uint64_t hz = 0;
        if (words >> hz && is_tunable(hz)) {
            state_.active().hz = hz;
            send(frequency_broadcast(state_));
            return After::keep_running;
        }
    } else if (action == "mode") {
        unsigned mode = 0, filter = 0;
        // Read as unsigned because a uint8_t would take a single character. The 0xFF limit must
        // come before the cast, which would turn 257 into mode 1.
        if (words >> mode >> filter && mode <= 0xFF && is_valid_mode(static_cast<std::uint8_t>(mode)) &&
            filter >= 1 && filter <= 3) {
            state_.active().mode = static_cast<std::uint8_t>(mode);
            state_.active().filter = static_cast<std::uint8_t>(filter);
            send(mode_broadcast(state_));
            return After::keep_running;
        }
    } else if (action == "signal") {
        // A station comes on the air: its frequency and its strength above the noise.
        std::uint64_t hz = 0;
        int db = 0;
        // Carriers only accumulate here; two at the same frequency add up in the sweep.
        if (words >> hz >> db && is_tunable(hz) && db >= 0 && db <= 100) {
            state_.scope.carriers.push_back({hz, db});
            return After::keep_running;
        }
    } else if (action == "other") {
        // The operator turns the VFO that is not selected (a swap, a turn, a swap back).
        std::uint64_t hz = 0;
        if (words >> hz && is_tunable(hz)) {
            // No broadcast follows, unlike for the selected dial, so a controller learns of it
            // only by asking.
            state_.other().hz = hz;
            return After::keep_running;
        }
    } else if (action == "firmware") {
        std::string which;
        words >> which;
        if (which == "old" || which == "new") {
            state_.old_firmware = which == "old";
            return After::keep_running;
        }
    } else if (action == "ptt") {
        std::string value;
        words >> value;
        if (value == "on") {
            state_.transmitting = true;
            return After::keep_running;
        }
        if (value == "off") {
            // Releasing the key stops the keyer too, as a 1C 00 00 write does.
            keyer_.stop(std::chrono::steady_clock::now());
            return After::keep_running;
        }
    } else if (action == "scope") {
        // The operator switches the radio's own scope at its front panel.
        std::string value;
        words >> value;
        if (value == "on" || value == "off") {
            state_.scope.on = value == "on";
            return After::keep_running;
        }
    } else if (action == "breakin") {
        // The operator sets break-in at the front panel: 0 off, 1 semi, 2 full.
        unsigned value = 3;
        // The stream is tested first because a failed conversion can store 0, itself a valid
        // setting.
        if (words >> value && value <= 2) {
            state_.break_in = static_cast<std::uint8_t>(value);
            return After::keep_running;
        }
    } else if (action == "silent") {
        silent_ = true;
        return After::keep_running;
    } else if (action == "talk") {
        silent_ = false;
        return After::keep_running;
    } else if (action == "hangup") {
        // Later reads and writes on the line then do nothing.
        line_.hang_up();
        return After::stop;
    } else if (action == "quit") {
        return After::stop;
    } else if (action.empty()) {
        return After::keep_running;
    }
    std::fprintf(stderr, "virtual-ic7300: ignored control line: %s\n", line.c_str());
    return After::keep_running;
}

void VirtualRadio::send(const Bytes& frame) {
    // A silent radio still logs and obeys requests; only its own frames are neither written nor
    // logged.
    if (silent_) return;
    line_.write(frame);
    log_.sent(frame);
}

}  // namespace vradio
