#include "app/pump.hpp"

#include <algorithm>
#include <type_traits>

#include "app/cw_keying.hpp"
#include "app/operator_actions.hpp"
#include "app/rig_requests.hpp"
#include "app/web_pages.hpp"
#include "app/scope_actions.hpp"

namespace {

// Remembers whether an event is a reading of a value the operator can change locally.
template <typename Event>
constexpr bool is_guarded() {
    return !std::is_same_v<Event, MeterRead> && !std::is_same_v<Event, TxRead> &&
           !std::is_same_v<Event, OtherVfoRefused> && !std::is_same_v<Event, ScopeSweep> &&
           !std::is_same_v<Event, ScopeOnRead> && !std::is_same_v<Event, CwRefused> &&
           !std::is_same_v<Event, TransmitTimedOut> && !std::is_same_v<Event, LinkLost>;
}

template <typename>
constexpr bool always_false = false;

// What a change of the radio's state shows: meter readings alone can wait, anything else cannot.
ShownChange state_change(RadioState before, RadioState after) {
    if (before == after) return ShownChange::none;
    for (RadioState* s : {&before, &after}) s->s_meter = s->po_meter = s->swr_meter = s->alc_meter = s->comp_meter = 0;
    return before == after ? ShownChange::meters : ShownChange::other;
}

void apply_meter(RadioState& s, const MeterRead& reading) {
    switch (reading.meter) {
        case ic7300::meter::s: s.s_meter = reading.value; break;
        case ic7300::meter::po: s.po_meter = reading.value; break;
        case ic7300::meter::swr: s.swr_meter = reading.value; break;
        case ic7300::meter::alc: s.alc_meter = reading.value; break;
        case ic7300::meter::comp: s.comp_meter = reading.value; break;
        default: break;
    }
}

// A reading taken before the radio obeyed our last push-to-talk command; the operator keying the
// radio itself is never held off, as no command of ours is that recent.
bool contradicts_recent_ptt(const RadioApp& app, bool on, Clock::time_point now) {
    return app.link.last_ptt_sent && app.link.last_ptt_sent->on != on && now - app.link.last_ptt_sent->at < kEchoGuard;
}

// The link ended a transmission at the limit and wrote receive. The owner must key again: a held
// space bar counts only once pressed anew, and readings the radio took before it obeyed are stale.
void transmission_timed_out(RadioApp& app, std::uint32_t limit_seconds, Clock::time_point now) {
    // A transmission the radio had ended by itself meanwhile is no news. The link stopped the
    // keyer too: what waited for it is dropped.
    if (app.state.transmitting || app.cw.queue.active()) app.status_text = transmit_timed_out_text(limit_seconds);
    forget_cw(app);
    app.state.transmitting = false;
    app.transmission.owner.reset();
    app.space_bar_held = false;
    app.link.last_ptt_sent = LinkSession::PttSent{false, now};
}

}  // namespace

ShownChange apply_link_event(RadioApp& app, const LinkEvent& event, Clock::time_point now,
                             std::optional<std::string>& link_lost_text) {
    const bool guard_open = now - app.last_local_change >= kEchoGuard;
    RadioState& s = app.state;
    // Whatever the guard does with its value, a reading of the other VFO says the radio has them.
    if (std::holds_alternative<OtherFrequencyRead>(event) || std::holds_alternative<OtherModeRead>(event))
        app.link.other_vfo_direct = true;
    // Whatever an event writes into the radio's state shows by comparison; each event says what
    // else it changed that the window shows.
    const RadioState before = s;
    const ShownChange beyond_state = std::visit(
        [&](const auto& e) -> ShownChange {
            using Event = std::decay_t<decltype(e)>;
            if constexpr (is_guarded<Event>()) {
                if (!guard_open) return ShownChange::none;
            }
            if constexpr (std::is_same_v<Event, FrequencyRead>) {
                s.frequency = e.hz;
                s.active_frequency() = e.hz;
            } else if constexpr (std::is_same_v<Event, ModeRead>) {
                s.set_current_mode(e.mode, e.filter, e.data);
            } else if constexpr (std::is_same_v<Event, VfoRead>) {
                s.active_vfo = e.vfo_b ? 1 : 0;
                s.load_active_vfo();
            } else if constexpr (std::is_same_v<Event, SplitRead>) {
                s.split_active = e.on;
            } else if constexpr (std::is_same_v<Event, MeterRead>) {
                apply_meter(s, e);
            } else if constexpr (std::is_same_v<Event, TxRead>) {
                if (contradicts_recent_ptt(app, e.on, now)) return ShownChange::none;
                s.transmitting = e.on;
                if (!e.on) app.transmission.owner.reset();  // ended at the radio: nobody's any more
            } else if constexpr (std::is_same_v<Event, AfGainRead>) {
                s.af_gain = e.level;
            } else if constexpr (std::is_same_v<Event, RfGainRead>) {
                s.rf_gain = e.level;
            } else if constexpr (std::is_same_v<Event, SquelchRead>) {
                s.squelch = e.level;
            } else if constexpr (std::is_same_v<Event, RfPowerRead>) {
                s.rf_power = e.level;
            } else if constexpr (std::is_same_v<Event, MicGainRead>) {
                s.mic_gain = e.level;
            } else if constexpr (std::is_same_v<Event, CompLevelRead>) {
                s.comp_level = e.level;
            } else if constexpr (std::is_same_v<Event, MonitorLevelRead>) {
                s.monitor_level = e.level;
            } else if constexpr (std::is_same_v<Event, PreampRead>) {
                s.preamp = e.value;
            } else if constexpr (std::is_same_v<Event, AttenuatorRead>) {
                s.attenuator = e.on;
            } else if constexpr (std::is_same_v<Event, AgcRead>) {
                s.agc = e.value;
            } else if constexpr (std::is_same_v<Event, TunerRead>) {
                s.tuner = e.on;
            } else if constexpr (std::is_same_v<Event, UsbRxLevelRead>) {
                s.usb_rx_level = e.level;
            } else if constexpr (std::is_same_v<Event, UsbTxLevelRead>) {
                s.usb_tx_level = e.level;
            } else if constexpr (std::is_same_v<Event, OtherFrequencyRead>) {
                s.other_vfo().frequency = e.hz;
            } else if constexpr (std::is_same_v<Event, OtherModeRead>) {
                const StoredVfo other = s.other_vfo();
                other.mode = e.mode;
                other.filter = e.filter;
                other.is_data_mode = e.data;
            } else if constexpr (std::is_same_v<Event, ScopeSweep>) {
                take_scope_sweep(app, e, now);
                return ShownChange::other;
            } else if constexpr (std::is_same_v<Event, ScopeOnRead>) {
                take_scope_state(app, e.on);
                return ShownChange::other;
            } else if constexpr (std::is_same_v<Event, OtherVfoRefused>) {
                app.link.other_vfo_direct = false;
            } else if constexpr (std::is_same_v<Event, KeyerSpeedRead>) {
                s.keyer_speed = e.level;
            } else if constexpr (std::is_same_v<Event, BreakInRead>) {
                s.break_in = e.value;
            } else if constexpr (std::is_same_v<Event, CwRefused>) {
                // Our view of its mode or break-in was stale: nothing more is fed, nothing resumes.
                if (app.cw.queue.active()) end_transmission(app);
                app.status_text = "Manipulateur : le transceiver a refusé le texte (mode CW et break-in requis)";
                return ShownChange::other;
            } else if constexpr (std::is_same_v<Event, TransmitTimedOut>) {
                transmission_timed_out(app, e.limit_seconds, now);
                return ShownChange::other;
            } else if constexpr (std::is_same_v<Event, LinkLost>) {
                link_lost_text = e.text;
                return ShownChange::other;
            } else {
                static_assert(always_false<Event>, "every link event says what it changes");
            }
            return ShownChange::none;
        },
        event);
    return std::max(beyond_state, state_change(before, s));
}

PumpResult pump(RadioApp& app, Clock::time_point now) {
    PumpResult result;
    const auto mark = [&](ShownChange change) { result.shown = std::max(result.shown, change); };
    if (app.status_rx) {
        if (auto text = app.status_rx->try_receive()) {
            app.status_text = std::move(*text);
            result.taken = true;
            mark(ShownChange::other);
        }
    }

    bool tuned_by_radio = false;
    std::optional<std::string> link_lost_text;
    if (app.link.event_rx) {
        while (auto event = app.link.event_rx->try_receive()) {
            result.taken = true;
            result.sweep_taken |= std::holds_alternative<ScopeSweep>(*event);
            const std::uint64_t frequency = app.state.frequency;
            mark(apply_link_event(app, *event, now, link_lost_text));
            tuned_by_radio |= std::holds_alternative<FrequencyRead>(*event) && app.state.frequency != frequency;
        }
    }

    if (link_lost_text) app.link_lost(std::move(*link_lost_text));
    // The lists follow the frequency once per turn, however many readings moved it.
    if (tuned_by_radio) app.refresh_lookups();
    if (app.retry_link(now)) mark(ShownChange::other);
    const RigRequestsServed served = serve_rig_requests(app, now);
    result.taken |= served.any;
    mark(served.shown);
    const WebPagesServed pages = serve_web_pages(app, now);
    result.taken |= pages.any;
    mark(pages.shown);
    if (watch_scope_silence(app, now)) mark(ShownChange::other);
    if (keep_cw_going(app, now)) mark(ShownChange::other);

    for (const auto wait : {app.until_reconnect(now), until_client_vfo_choice(app, now), until_scope_silence(app, now),
                            until_cw_due(app, now), until_page_silence(app, now),
                            until_held_meters_go(app, now)}) {
        if (!wait) continue;
        const Clock::time_point due = now + *wait;
        result.next_run = result.next_run ? std::min(*result.next_run, due) : due;
    }
    return result;
}
