// Connecting to and disconnecting from the transceiver.
#include <algorithm>
#include <iostream>

#include "app/cw_keying.hpp"
#include "app/radio_app.hpp"
#include "app/scope_actions.hpp"

namespace {

// The commands that bring a freshly connected radio in line with the application's values.
std::vector<LinkCommand> connect_burst(const RadioState& s) {
    return {
        SelectVfo{s.vfo_b_active()},
        SetFrequency{s.frequency},
        SetMode{s.mode, s.filter},
        SetDataMode{s.is_data_mode},
        SetSplit{s.split_active},
        SetAfGain{s.af_gain},
        SetRfGain{s.rf_gain},
        SetSquelch{s.squelch},
        SetMicGain{s.mic_gain},
        SetRfPower{s.rf_power},
        SetCompLevel{s.comp_level},
        SetMonitorLevel{s.monitor_level},
        SetPreamp{s.preamp},
        SetAttenuator{s.attenuator},
        SetAgc{s.agc},
        SetTuner{s.tuner},
        SetUsbRxLevel{s.usb_rx_level},
        SetUsbTxLevel{s.usb_tx_level},
        // A new link never keys the radio: only the operator starts a transmission, once it is up.
        SetPtt{false},
    };
}

}  // namespace

bool RadioApp::connect() {
    link.reconnect_at.reset();
    if (Status opened = open_link(); !opened) {
        // Shown in the window too: the operator rarely has the standard error stream in view.
        std::cerr << opened.error() << '\n';
        status_text = opened.error();
        return false;
    }
    return true;
}

Status RadioApp::open_link() {
    // A worker told to stop a moment ago (a disconnect and a connect in quick succession) may
    // still hold the port, which it opened exclusively: let it close it first, a bounded moment.
    if (link.handle) (void)link.handle->wait_until_ended(std::chrono::milliseconds(500));
    auto [commands_tx, commands_rx] = make_channel<LinkCommand>();
    auto [events_tx, events_rx] = make_channel<LinkEvent>();
    link.command_tx = std::move(commands_tx);
    link.event_rx = std::move(events_rx);
    // Each worker gets a flag of its own: a worker that was told to stop keeps seeing its flag
    // raised even when a new connection starts right away.
    link.stop_flag = std::make_shared<StopSignal>();

    auto started = start_link(link.port_name, link.baud_rate, std::move(commands_rx), std::move(events_tx),
                              link.stop_flag, services_.repaint);
    if (!started) return Error{started.error()};
    link.handle = std::move(started).value();
    link.connected = true;
    state.transmitting = false;
    transmission.owner.reset();
    link.other_vfo_direct = false;
    // Replaces whatever an earlier connection left, a lost-link reason above all.
    status_text = "Connecté à " + link.port_name + " @ " + std::to_string(link.baud_rate) + " bauds";
    link.command_tx->send(SetTransmitLimit{transmission.limit_seconds});
    for (auto& command : connect_burst(state)) link.command_tx->send(std::move(command));
    scope.radio_on.reset();
    start_scope_output(*this);
    return {};
}

void RadioApp::link_lost(std::string reason) {
    disconnect();
    status_text = std::move(reason);
    if (!link.auto_reconnect) return;
    link.reconnect_attempts = 0;
    link.reconnect_at = Clock::now() + kReconnectPause;
}

bool RadioApp::retry_link(Clock::time_point now) {
    if (!link.reconnect_at || now < *link.reconnect_at) return false;
    ++link.reconnect_attempts;
    if (open_link()) {
        link.reconnect_at.reset();
        return true;
    }
    // The same port again, until it comes back or the operator takes over.
    status_text = "Reconnexion automatique à " + link.port_name + " : tentative " + std::to_string(link.reconnect_attempts) +
                  " sans réponse, nouvel essai dans 2 s";
    link.reconnect_at = now + kReconnectPause;
    return true;
}

std::optional<Clock::duration> RadioApp::until_reconnect(Clock::time_point now) const {
    if (!link.reconnect_at) return std::nullopt;
    return std::max(Clock::duration::zero(), *link.reconnect_at - now);
}

void RadioApp::disconnect() {
    // Receive is queued first, the keyer stopped before it, and from then on the window shows
    // receive: nothing keyed outlives the link, the next connection starts in receive, and text
    // that was waiting for the keyer is not sent by a later connection.
    halt_keyer(*this);
    if (state.transmitting && link.command_tx) link.command_tx->send(SetPtt{false});
    state.transmitting = false;
    transmission.owner.reset();
    space_bar_held = false;
    // The radio keeps its scope, but stops sending us its sweeps.
    if (sweeps_watched(*this) && link.command_tx) link.command_tx->send(SetScopeOutput{false});
    scope.expecting_since.reset();
    scope.silent = false;
    if (link.command_tx) link.command_tx->send(Disconnect{});
    link.stop_flag->raise();
    link.connected = false;
    link.command_tx.reset();
    link.event_rx.reset();
}

void RadioApp::refresh_ports() {
    if (auto ports = services_.list_ports()) {
        link.available_ports = std::move(*ports);
        describe_ports();
    }
}
