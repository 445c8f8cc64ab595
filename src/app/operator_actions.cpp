/*
 * Turns the choices of the operator and of network clients into changes of RadioApp's state and
 * commands for the link. A typical action marks the local change, writes app.state and sends a
 * command with the same values, without waiting for the radio's answer. Actions on the VFO not in
 * use either write it directly or select it, change it and go back, as app.link.other_vfo_direct
 * decides. Keying by toggle_transmitting or the space bar goes through start_transmission and
 * end_transmission, which keep the transmission's owner in step with the transmitting flag.
 */
#include "app/operator_actions.hpp"

#include "app/cw_keying.hpp"
#include "app/radio_app.hpp"
#include "app/settings_codec.hpp"

namespace {

// Mode and filter travel together; the data mode follows so the radio keeps it across the change.
void send_mode(RadioApp& app) {
    // The values come from the state, so callers must store the new mode and filter before
    // calling.
    app.send_if_connected(SetMode{app.state.mode, app.state.filter});
    app.send_if_connected(SetDataMode{app.state.is_data_mode});
}

}  // namespace

void tune_to(RadioApp& app, std::uint64_t hz, Mode mode) {
    app.set_frequency(static_cast<std::int64_t>(hz));
    RadioState& s = app.state;
    s.set_current_mode(mode, s.filter, s.is_data_mode);
    app.mark_local_change();
    send_mode(app);
    app.refresh_lookups();
}

void recall_memory(RadioApp& app, const MemoryRecord& memory) {
    RadioState& s = app.state;
    // Both the frequency in use and the active VFO's own are assigned, directly rather than
    // through set_frequency as in tune_to.
    s.frequency = s.active_frequency() = memory.frequency;
    s.set_current_mode(memory.mode, memory.filter, memory.is_data);
    s.preamp = memory.preamp;
    app.mark_local_change();
    app.send_if_connected(SetFrequency{memory.frequency});
    send_mode(app);
    app.send_if_connected(SetPreamp{memory.preamp});
    app.refresh_lookups();
}

void select_mode(RadioApp& app, Mode mode) {
    RadioState& s = app.state;
    app.mark_local_change();
    s.set_current_mode(mode, s.filter, s.is_data_mode);
    send_mode(app);
}

void toggle_data_mode(RadioApp& app) {
    RadioState& s = app.state;
    app.mark_local_change();
    s.set_current_mode(s.mode, s.filter, !s.is_data_mode);
    // Read after the change, so the command carries the new value. Mode and filter are as before
    // and are not sent again.
    app.send_if_connected(SetDataMode{s.is_data_mode});
}

void select_filter(RadioApp& app, std::uint8_t filter) {
    RadioState& s = app.state;
    app.mark_local_change();
    s.set_current_mode(s.mode, filter, s.is_data_mode);
    send_mode(app);
}

void select_preamp(RadioApp& app, std::uint8_t preamp) {
    app.mark_local_change();
    app.state.preamp = preamp;
    app.send_if_connected(SetPreamp{preamp});
}

void select_agc(RadioApp& app, std::uint8_t agc) {
    app.mark_local_change();
    app.state.agc = agc;
    app.send_if_connected(SetAgc{agc});
}

void toggle_attenuator(RadioApp& app) {
    app.mark_local_change();
    app.state.attenuator = !app.state.attenuator;
    app.send_if_connected(SetAttenuator{app.state.attenuator});
}

void toggle_tuner(RadioApp& app) {
    app.mark_local_change();
    app.state.tuner = !app.state.tuner;
    app.send_if_connected(SetTuner{app.state.tuner});
}

namespace {

// A pointer to member lets the const and non-const gain_level share one mapping.
std::uint8_t RadioState::*gain_field(GainLevel level) {
    switch (level) {
        case GainLevel::af_gain: return &RadioState::af_gain;
        case GainLevel::rf_gain: return &RadioState::rf_gain;
        case GainLevel::squelch: return &RadioState::squelch;
        case GainLevel::mic_gain: return &RadioState::mic_gain;
        case GainLevel::comp_level: return &RadioState::comp_level;
        case GainLevel::monitor_level: return &RadioState::monitor_level;
        case GainLevel::rf_power: return &RadioState::rf_power;
        case GainLevel::usb_rx_level: return &RadioState::usb_rx_level;
        case GainLevel::usb_tx_level: return &RadioState::usb_tx_level;
    }
    // Reached only by a value that names no level. With no default label above, a compiler can
    // warn when a new level lacks its case.
    return &RadioState::af_gain;
}

}  // namespace

std::uint8_t& gain_level(RadioState& s, GainLevel level) { return s.*gain_field(level); }
std::uint8_t gain_level(const RadioState& s, GainLevel level) { return s.*gain_field(level); }

namespace {

// A new level needs its case here as well as in gain_field; otherwise set_gain_level would store
// one level and send the command of another.
LinkCommand gain_command(GainLevel level, std::uint8_t value) {
    switch (level) {
        case GainLevel::af_gain: return SetAfGain{value};
        case GainLevel::rf_gain: return SetRfGain{value};
        case GainLevel::squelch: return SetSquelch{value};
        case GainLevel::mic_gain: return SetMicGain{value};
        case GainLevel::comp_level: return SetCompLevel{value};
        case GainLevel::monitor_level: return SetMonitorLevel{value};
        case GainLevel::rf_power: return SetRfPower{value};
        case GainLevel::usb_rx_level: return SetUsbRxLevel{value};
        case GainLevel::usb_tx_level: return SetUsbTxLevel{value};
    }
    return SetAfGain{value};
}

}  // namespace

void set_gain_level(RadioApp& app, GainLevel level, std::uint8_t value) {
    gain_level(app.state, level) = value;
    app.mark_local_change();
    app.send_if_connected(gain_command(level, value));
}

void select_vfo(RadioApp& app, bool vfo_b) {
    app.mark_local_change();
    app.state.active_vfo = vfo_b ? 1 : 0;
    // The call takes no argument, so active_vfo must be switched first for the new VFO's values to
    // be loaded.
    app.state.load_active_vfo();
    app.send_if_connected(SelectVfo{vfo_b});
}

void swap_vfo(RadioApp& app) {
    RadioState& s = app.state;
    app.mark_local_change();
    // A swap is kept as a change of which VFO is active; the values stored under A and B are not
    // exchanged here.
    s.active_vfo = s.vfo_b_active() ? 0 : 1;
    s.load_active_vfo();
    app.send_if_connected(SwapVfo{});
}

void equalize_vfo(RadioApp& app) {
    RadioState& s = app.state;
    app.mark_local_change();
    // The copy goes from the active VFO to the other one, so the frequency and mode in use do not
    // change.
    if (s.vfo_b_active()) {
        s.frequency_a = s.frequency_b;
        s.mode_a = s.mode_b;
        s.filter_a = s.filter_b;
        s.is_data_mode_a = s.is_data_mode_b;
    } else {
        s.frequency_b = s.frequency_a;
        s.mode_b = s.mode_a;
        s.filter_b = s.filter_a;
        s.is_data_mode_b = s.is_data_mode_a;
    }
    app.send_if_connected(EqualizeVfo{});
}

namespace {

// Runs `change` on VFO `vfo_b` as the operator would reach it: at once when it is in use, else
// selected first and left again afterwards.
template <typename Change>
void on_selected_vfo(RadioApp& app, bool vfo_b, Change change) {
    // Remembered before any selection, to know where to return. With A in use and B asked for, the
    // link gets SelectVfo{true}, the commands of `change`, then SelectVfo{false}.
    const bool back_to_b = app.state.vfo_b_active();
    if (vfo_b == back_to_b) {
        change();
        return;
    }
    select_vfo(app, vfo_b);
    change();
    select_vfo(app, back_to_b);
    app.refresh_lookups();  // the lists follow the frequency in use again
}

}  // namespace

void tune_vfo(RadioApp& app, bool vfo_b, std::int64_t hz) {
    if (vfo_b == app.state.vfo_b_active() || !app.link.other_vfo_direct) {
        on_selected_vfo(app, vfo_b, [&] { app.set_frequency(hz); });
        return;
    }
    // This path does not go through app.set_frequency, so it clamps here, and state and command
    // get the same value.
    const std::uint64_t clamped = clamp_to_tunable(hz);
    app.mark_local_change();
    app.state.other_vfo().frequency = clamped;
    app.send_if_connected(SetOtherFrequency{clamped});
}

void set_vfo_mode(RadioApp& app, bool vfo_b, Mode mode, std::uint8_t filter, bool data) {
    if (vfo_b == app.state.vfo_b_active() || !app.link.other_vfo_direct) {
        // The buttons the operator would press: the mode, the filter, DATA.
        on_selected_vfo(app, vfo_b, [&] {
            select_mode(app, mode);
            // These tests run after the VFO has been selected, so they compare with its own filter
            // and data mode. The second one is essential: toggle_data_mode flips, and would turn
            // DATA off on a VFO that already has it as asked.
            if (filter != app.state.filter) select_filter(app, filter);
            if (data != app.state.is_data_mode) toggle_data_mode(app);
        });
        return;
    }
    app.mark_local_change();
    // The members refer to the fields of app.state, so assigning through this const local changes
    // the stored VFO.
    const StoredVfo other = app.state.other_vfo();
    other.mode = mode;
    other.filter = filter;
    other.is_data_mode = data;
    app.send_if_connected(SetOtherMode{mode, data, filter});
}

void toggle_split(RadioApp& app) {
    app.mark_local_change();
    app.state.split_active = !app.state.split_active;
    app.send_if_connected(SetSplit{app.state.split_active});
}

void start_transmission(RadioApp& app, TransmitOwner who) {
    // Both conditions count. A second caller changes neither the owner nor keyed_at, while a
    // transmission without an owner can still be taken over, which sends the command and starts
    // the time afresh.
    if (app.state.transmitting && app.transmission.owner) return;
    app.mark_local_change();
    app.state.transmitting = true;
    app.transmission.owner = who;
    app.transmission.keyed_at = Clock::now();
    app.send_if_connected(SetPtt{true});
}

void end_transmission(RadioApp& app) {
    // Nothing here tests whether the radio transmits: receive is sent even if the state shows it
    // already, and apply_space_bar relies on that.
    halt_keyer(app);
    app.mark_local_change();
    app.state.transmitting = false;
    app.transmission.owner.reset();
    app.send_if_connected(SetPtt{false});
}

void toggle_transmitting(RadioApp& app) {
    if (app.state.transmitting || app.cw.queue.active())
        end_transmission(app);
    else
        start_transmission(app, kOperatorAtWindow);
}

void end_transmission_of(RadioApp& app, RigClientId client) {
    // Its text for the keyer goes with it; text of its already with the radio stops everything.
    if (app.cw.queue.drop_owner(TransmitOwner{client})) {
        end_transmission(app);
        app.status_text = "Manipulateur arrêté : le client réseau qui l'avait commandé s'est déconnecté";
        return;
    }
    if (!app.transmission.owner || app.transmission.owner->client != client) return;
    end_transmission(app);
    app.status_text = "Émission coupée : le client réseau qui l'avait commandée s'est déconnecté";
}

void set_transmit_limit(RadioApp& app, std::uint32_t seconds) {
    app.transmission.limit_seconds = seconds;
    // Only the key is passed, so the new limit must already be in app when the setting is saved.
    save_changed_setting(app, setting_key::tx_timeout_s);
    app.send_if_connected(SetTransmitLimit{seconds});
}

void toggle_tx_lock(RadioApp& app) {
    app.mark_local_change();
    app.tx_lock = !app.tx_lock;
}

bool apply_space_bar(RadioApp& app, SpaceBarInput key) {
    if (app.tx_lock) {
        // A press begun before the latch was turned on is forgotten, so its release does not end
        // the transmission once the latch is off again.
        app.space_bar_held = false;
        if (key.pressed) toggle_transmitting(app);
        return key.pressed;
    }
    bool changed = false;
    // The keyer sending: the space bar stops it, as it would end any transmission.
    if (key.pressed && app.cw.queue.active()) {
        // space_bar_held is not set on this path, so letting go of this press has nothing more to
        // end.
        end_transmission(app);
        return true;
    }
    if (key.pressed) {
        // Set even when the radio transmits already: the release then ends that transmission,
        // whoever keyed it.
        app.space_bar_held = true;
        if (!app.state.transmitting) {
            start_transmission(app, kOperatorAtWindow);
            changed = true;
        }
    }
    // Tested after the press, not instead of it: a tap shorter than a frame arrives with `pressed`
    // true and `down` false, and keys and releases within one call.
    if (app.space_bar_held && !key.down) {
        // Receive even when a reading showed it already: the radio must never stay keyed by a
        // key nobody holds.
        app.space_bar_held = false;
        end_transmission(app);
        changed = true;
    }
    return changed;
}
