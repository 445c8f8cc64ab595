// Connecting to and disconnecting from the transceiver.
#include <iostream>

#include "app/radio_app.hpp"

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
        SetPtt{s.transmitting},
    };
}

}  // namespace

void RadioApp::connect() {
    auto [commands_tx, commands_rx] = make_channel<LinkCommand>();
    auto [events_tx, events_rx] = make_channel<LinkEvent>();
    command_tx = std::move(commands_tx);
    event_rx = std::move(events_rx);
    // Each worker gets a flag of its own: a worker that was told to stop keeps seeing its flag
    // raised even when a new connection starts right away.
    stop_flag = std::make_shared<std::atomic<bool>>(false);

    auto started = start_link(port_name, baud_rate, std::move(commands_rx), std::move(events_tx),
                              stop_flag, services_.repaint);
    if (!started) {
        // Shown in the window too: the operator rarely has the standard error stream in view.
        std::cerr << started.error() << '\n';
        status_text = started.error();
        return;
    }
    link_ = std::move(started).value();
    connected = true;
    // Replaces whatever an earlier connection left, a lost-link reason above all.
    status_text = "Connecté à " + port_name + " @ " + std::to_string(baud_rate) + " bauds";
    show_comm_window = false;
    for (auto& command : connect_burst(state)) command_tx->send(std::move(command));
}

void RadioApp::disconnect() {
    if (state.transmitting && command_tx) command_tx->send(SetPtt{false});
    if (command_tx) command_tx->send(Disconnect{});
    stop_flag->store(true);
    connected = false;
    command_tx.reset();
    event_rx.reset();
}

void RadioApp::refresh_ports() {
    if (auto ports = services_.list_ports()) available_ports = std::move(*ports);
}
