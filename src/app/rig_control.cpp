#include "app/rig_control.hpp"

#include "app/settings_codec.hpp"
#include "app/operator_actions.hpp"
#include "app/radio_app.hpp"
#include "common/decimal.hpp"

namespace {

// "127.0.0.1:4532", "[::1]:4532".
std::string endpoint(const std::string& address, const std::string& port) {
    const bool ipv6 = address.find(':') != std::string::npos;
    return (ipv6 ? "[" + address + "]" : address) + ":" + port;
}

std::string clients_text(std::size_t count) {
    return std::to_string(count) + (count > 1 ? " clients" : " client");
}

}  // namespace

void RadioApp::apply_rig_control() {
    // Every client goes with the server: a transmission one of them keyed ends with it.
    if (transmission.owner && transmission.owner->client) end_transmission(*this);
    rig_server_.reset();
    rig_requests.reset();
    rig_server_error_.clear();
    if (!rig_control.enabled) return;
    // Port 0 lets the system choose a free port; the status then shows which.
    const auto port = parse_unsigned<std::uint16_t>(rig_control.port);
    if (!port) {
        rig_server_error_ = "Port invalide : " + rig_control.port;
        return;
    }
    auto [requests_tx, requests_rx] = make_channel<RigMessage>();
    auto started = RigServer::start(rig_control.address, *port, std::move(requests_tx), services_.repaint);
    if (!started) {
        rig_server_error_ = "Impossible d'écouter sur " + endpoint(rig_control.address, rig_control.port) + " : " + started.error();
        return;
    }
    rig_server_ = std::move(started).value();
    rig_requests = std::move(requests_rx);
}

void set_rig_control_enabled(RadioApp& app, bool on) {
    app.rig_control.enabled = on;
    save_changed_setting(app, setting_key::rigctl_enabled);
    app.apply_rig_control();
}

void commit_rig_control_endpoint(RadioApp& app) {
    save_changed_setting(app, setting_key::rigctl_address);
    save_changed_setting(app, setting_key::rigctl_port);
    if (app.rig_control.enabled) app.apply_rig_control();
}

std::string rig_control_status(const RadioApp& app) {
    if (const RigServer* server = app.rig_server())
        return "Écoute sur " + endpoint(server->address(), std::to_string(server->port())) + " — " +
               clients_text(server->clients());
    if (!app.rig_server_error().empty()) return app.rig_server_error();
    return "Serveur arrêté";
}

void set_auto_reconnect(RadioApp& app, bool on) {
    app.auto_reconnect = on;
    save_changed_setting(app, setting_key::auto_reconnect);
    if (!on) app.reconnect_at.reset();
}
