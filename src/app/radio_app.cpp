#include "app/radio_app.hpp"

#include <algorithm>

#include "app/info_text.hpp"
#include "app/port_choice.hpp"
#include "app/settings_codec.hpp"
#include "app/station_lists.hpp"

RadioApp::RadioApp(AppServices services) : services_(std::move(services)) {
    if (auto ports = services_.list_ports()) link.available_ports = std::move(*ports);
    describe_ports();
    const std::optional<std::string> radio_port = single_radio_port(link.available_ports, link.port_descriptions);
    const std::string default_port = default_port_name(link.available_ports, radio_port);
    reload_memories();
    cw.memories = services_.load_cw_memories();
    apply_settings(*this, services_.load_settings(), default_port);
    // A saved port that has gone (the radio came back under another name) gives way to the radio.
    if (radio_port && std::find(link.available_ports.begin(), link.available_ports.end(), link.port_name) == link.available_ports.end())
        link.port_name = *radio_port;
    state.load_active_vfo();
    refresh_lookups();
    info_text = load_info_text();
    last_local_change = Clock::now();
    apply_rig_control();
    apply_web_remote();
}

void RadioApp::describe_ports() {
    link.port_descriptions.clear();
    for (const std::string& port : link.available_ports) link.port_descriptions.push_back(services_.describe_port(port));
}

void RadioApp::set_frequency(std::int64_t hz) {
    const std::uint64_t clamped = clamp_to_tunable(hz);
    if (clamped == state.frequency) return;
    state.frequency = clamped;
    state.active_frequency() = clamped;
    mark_local_change();
    send_if_connected(SetFrequency{clamped});
    refresh_lookups();
}

void RadioApp::refresh_lookups() {
    lists.search_results = services_.search_stations(lists.search_text, state.frequency);
    lists.probable_stations = services_.stations_near(state.frequency);
}

void RadioApp::reload_memories() { lists.memories = services_.load_memories(); }

void RadioApp::search_station_on_web(std::string_view name, std::uint64_t hz) const {
    services_.open_url(station_search_url(StationDb::search_host(), name, hz));
}

void RadioApp::send_if_connected(LinkCommand command) {
    if (!link.connected || !link.command_tx) return;
    if (const auto* ptt = std::get_if<SetPtt>(&command)) link.last_ptt_sent = LinkSession::PttSent{ptt->on, Clock::now()};
    link.command_tx->send(std::move(command));
}

void RadioApp::start_schedule_download() {
    auto [progress_tx, progress_rx] = make_channel<std::string>();
    status_rx = std::move(progress_rx);
    if (!StationDb::start_schedule_download(std::move(progress_tx), services_.repaint)) status_rx.reset();
}

void RadioApp::save_settings_snapshot() const {
    save_settings(settings_snapshot(*this));
}

void RadioApp::on_exit() {
    // No client may key the radio once the exit has begun; every client is closed, the port freed.
    rig.stop();
    disconnect();
    // After receive is on its way: no page acts once the exit has begun, nothing is pumped now.
    web.stop();
    // A transmitting radio must be back in receive before the process ends: give the worker a
    // bounded moment to write the queued commands and close the port.
    if (link.handle) link.handle->wait_until_ended(std::chrono::milliseconds(500));
    save_settings_snapshot();
}
