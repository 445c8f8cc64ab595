#include "app/cw_keying.hpp"

#include <algorithm>

#include "app/cw_keyer.hpp"
#include "app/operator_actions.hpp"
#include "app/radio_app.hpp"
#include "app/settings_codec.hpp"
#include "comm/cw_text.hpp"

namespace {

using Clock = std::chrono::steady_clock;

// After the estimated end, the radio's own reading of receive ends the keyer's transmission; a
// radio still reading transmit this long after it (a long semi break-in delay) is sent receive.
constexpr auto kEndReadingWait = std::chrono::milliseconds(200);
constexpr auto kEndLimit = std::chrono::seconds(3);

bool is_cw_mode(ic7300::Mode mode) { return mode == ic7300::Mode::cw || mode == ic7300::Mode::cw_r; }

void release_waiters(RadioApp& app) {
    for (RigReply& reply : app.cw.waiters) reply(rig::Answer{});
    app.cw.waiters.clear();
}

// Hands the next chunk to the radio when it is due; true when one went.
bool feed(RadioApp& app, Clock::time_point now) {
    auto chunk = app.cw.queue.take_due_chunk(now, keyer_wpm(app));
    if (!chunk) return false;
    app.send_if_connected(SendCw{std::move(*chunk)});
    return true;
}

}  // namespace

const char* cw_refusal_text(CwRefusal refusal) {
    switch (refusal) {
        case CwRefusal::not_connected: return "Manipulateur : transceiver non connecté";
        case CwRefusal::not_cw_mode: return "Manipulateur : le transceiver n'émet du texte qu'en mode CW";
        case CwRefusal::break_in_off: return "Manipulateur : le break-in est sur OFF, le transceiver n'émettrait pas";
        case CwRefusal::transmitting: return "Manipulateur : une émission est déjà en cours";
        case CwRefusal::nothing_sendable: return "Manipulateur : aucun caractère transmissible en CW";
    }
    return "";
}

std::optional<CwRefusal> cw_blocked(const RadioApp& app, TransmitOwner who) {
    if (!app.link.connected) return CwRefusal::not_connected;
    if (!is_cw_mode(app.state.mode)) return CwRefusal::not_cw_mode;
    if (app.state.break_in == 0) return CwRefusal::break_in_off;
    // The keyer would send under someone else's transmission. A client that keys before it sends
    // its text may: the transmission is its own.
    if (app.transmission.owner && *app.transmission.owner != who) return CwRefusal::transmitting;
    return std::nullopt;
}

std::optional<CwRefusal> send_cw_text(RadioApp& app, TransmitOwner who, std::string_view text) {
    if (const auto blocked = cw_blocked(app, who)) return blocked;
    const std::string sendable = civ::cw::sendable_text(civ::cw::read_cw_text(text));
    if (sendable.find_first_not_of(" ^") == std::string::npos) return CwRefusal::nothing_sendable;
    app.cw.queue.add(who, sendable);
    feed(app, Clock::now());
    return std::nullopt;
}

std::optional<CwRefusal> send_cw_memory(RadioApp& app, std::size_t slot) {
    if (slot >= app.cw.memories.size()) return CwRefusal::nothing_sendable;
    // A word gap after it, so that memories sent one after the other do not run together.
    return send_cw_text(app, kOperatorAtWindow, expand_cw_memory(app.cw.memories[slot], app.cw.callsign) + " ");
}

void forget_cw(RadioApp& app) {
    app.cw.queue.clear();
    release_waiters(app);
}

bool halt_keyer(RadioApp& app) {
    if (!app.cw.queue.active()) return false;
    app.send_if_connected(StopCw{});
    forget_cw(app);
    return true;
}

void stop_cw(RadioApp& app) {
    // Sent even when the queue is idle: whatever the radio's keyer still holds goes.
    const bool keyed = app.cw.queue.active();
    app.send_if_connected(StopCw{});
    forget_cw(app);
    if (keyed || app.state.transmitting) end_transmission(app);
}

bool keep_cw_going(RadioApp& app, Clock::time_point now) {
    CwQueue& queue = app.cw.queue;
    feed(app, now);
    const auto until = queue.keyed_until();
    if (!queue.waiting() && until && now >= *until) {
        const bool radio_done = !app.state.transmitting && now >= *until + kEndReadingWait;
        if (radio_done || now >= *until + kEndLimit) {
            queue.finish();
            release_waiters(app);
            // Receive, whatever the readings say: the link's transmit limit counts from the
            // first text and must stop here.
            end_transmission(app);
        }
    }
    CwQueue::Progress shown = queue.progress(now);
    if (shown == app.cw.shown) return false;
    app.cw.shown = std::move(shown);
    return true;
}

std::optional<Clock::duration> until_cw_due(const RadioApp& app, Clock::time_point now) {
    const CwQueue& queue = app.cw.queue;
    std::optional<Clock::time_point> due = queue.next_due(now);
    if (const auto until = queue.keyed_until(); until && now >= *until && !queue.waiting()) {
        // Waiting for the radio's receive: look again at each reading's pace, up to the limit.
        due = std::min(now + kEndReadingWait, *until + kEndLimit);
    }
    if (!due) return std::nullopt;
    return std::max(Clock::duration::zero(), *due - now);
}

int keyer_wpm(const RadioApp& app) { return civ::cw::wpm_of_level(app.state.keyer_speed); }

void set_keyer_wpm(RadioApp& app, int wpm) {
    app.mark_local_change();
    app.state.keyer_speed = civ::cw::level_of_wpm(wpm);
    app.send_if_connected(SetKeyerSpeed{app.state.keyer_speed});
}

void set_break_in(RadioApp& app, std::uint8_t value) {
    app.mark_local_change();
    app.state.break_in = std::min<std::uint8_t>(value, 2);
    app.send_if_connected(SetBreakIn{app.state.break_in});
}

void switch_to_cw(RadioApp& app) {
    if (!is_cw_mode(app.state.mode)) select_mode(app, ic7300::Mode::cw);
    if (app.state.break_in == 0) set_break_in(app, 1);
}

void cw_memory_edited(const RadioApp& app, std::size_t slot) {
    if (slot < app.cw.memories.size()) app.save_cw_memory(slot);
}

void callsign_edited(const RadioApp& app) { save_changed_setting(app, setting_key::callsign); }
