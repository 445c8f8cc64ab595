#include "app/radio_app.hpp"

#include <algorithm>

#include "app/info_text.hpp"
#include "app/settings_codec.hpp"
#include "app/station_lists.hpp"

RadioApp::RadioApp(AppServices services) : services_(std::move(services)) {
    if (auto ports = services_.list_ports()) available_ports = std::move(*ports);
    const std::string default_port = available_ports.empty() ? "COM3" : available_ports.front();
    memories = StationDb::initialize_database();
    apply_settings(*this, StationDb::load_settings(), default_port);
    state.load_active_vfo();
    refresh_lookups();
    info_text = load_info_text();
    last_local_change = Clock::now();
}

void RadioApp::set_frequency(std::int64_t hz) {
    const auto clamped = static_cast<std::uint64_t>(
        std::clamp<std::int64_t>(hz, kMinFrequency, kMaxFrequency));
    if (clamped == state.frequency) return;
    state.frequency = clamped;
    state.active_frequency() = clamped;
    mark_local_change();
    send_if_connected(SetFrequency{clamped});
    refresh_lookups();
}

void RadioApp::refresh_lookups() {
    search_results = services_.search_stations(search_text, state.frequency);
    probable_stations = services_.stations_near(state.frequency);
}

void RadioApp::search_station_on_web(std::string_view name, std::uint64_t hz) const {
    services_.open_url(station_search_url(StationDb::search_host(), name, hz));
}

void RadioApp::send_if_connected(LinkCommand command) {
    if (connected && command_tx) command_tx->send(std::move(command));
}

void RadioApp::start_schedule_download() {
    auto [progress_tx, progress_rx] = make_channel<std::string>();
    status_rx = std::move(progress_rx);
    if (!StationDb::start_schedule_download(std::move(progress_tx), services_.repaint)) status_rx.reset();
}

void RadioApp::save_settings_snapshot() const {
    (void)StationDb::save_settings(settings_snapshot(*this));
}

void RadioApp::on_exit() {
    disconnect();
    // A transmitting radio must be back in receive before the process ends: give the worker a
    // bounded moment to write the queued commands and close the port.
    if (link_) link_->wait_until_ended(std::chrono::milliseconds(500));
    save_settings_snapshot();
}
