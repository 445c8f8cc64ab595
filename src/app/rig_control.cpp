#include "app/rig_control.hpp"

#include "app/settings_codec.hpp"
#include "app/operator_actions.hpp"
#include "app/radio_app.hpp"
#include "common/decimal.hpp"
#include "net/endpoint_text.hpp"

namespace {

std::string clients_text(std::size_t count) {
    return std::to_string(count) + (count > 1 ? " clients" : " client");
}

}  // namespace

void RigControl::stop() {
    server_.reset();
    requests.reset();
    error_.clear();
}

void RigControl::restart(const RepaintRequest& repaint) {
    stop();
    if (!settings.enabled) return;
    // Port 0 lets the system choose a free port; the status then shows which.
    const auto port = parse_unsigned<std::uint16_t>(settings.port);
    if (!port) {
        error_ = "Port invalide : " + settings.port;
        return;
    }
    auto [requests_tx, requests_rx] = make_channel<RigMessage>();
    auto started = RigServer::start(settings.address, *port, std::move(requests_tx), repaint);
    if (!started) {
        error_ = "Impossible d'écouter sur " + endpoint_text(settings.address, settings.port) + " : " + started.error();
        return;
    }
    server_ = std::move(started).value();
    requests = std::move(requests_rx);
}

void RadioApp::apply_rig_control() {
    // Every client goes with the server: a transmission one of them keyed ends with it.
    if (transmission.owner && transmission.owner->client) end_transmission(*this);
    rig.restart(repaint());
}

void set_rig_control_enabled(RadioApp& app, bool on) {
    app.rig.settings.enabled = on;
    save_changed_setting(app, setting_key::rigctl_enabled);
    app.apply_rig_control();
}

void commit_rig_control_endpoint(RadioApp& app) {
    save_changed_setting(app, setting_key::rigctl_address);
    save_changed_setting(app, setting_key::rigctl_port);
    if (app.rig.settings.enabled) app.apply_rig_control();
}

std::string rig_control_status(const RadioApp& app) {
    if (const RigServer* server = app.rig.server())
        return "Écoute sur " + endpoint_text(server->address(), std::to_string(server->port())) + " — " +
               clients_text(server->clients());
    if (!app.rig.error().empty()) return app.rig.error();
    return "Serveur arrêté";
}

void set_auto_reconnect(RadioApp& app, bool on) {
    app.link.auto_reconnect = on;
    save_changed_setting(app, setting_key::auto_reconnect);
    if (!on) app.link.reconnect_at.reset();
}
