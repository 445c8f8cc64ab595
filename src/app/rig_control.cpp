/*
 * Saves the operator's rig control and reconnection settings and applies them at once: server
 * changes go through one restart that reads `settings` afresh, so values must be stored there
 * first.
 */
#include "app/rig_control.hpp"

#include "app/settings_codec.hpp"
#include "app/operator_actions.hpp"
#include "app/radio_app.hpp"

void RigControl::restart(const RepaintRequest& repaint) {
    ListeningServer::restart(settings, [&](std::uint16_t port, Sender<RigMessage> requests) {
        return RigServer::start(settings.address, port, std::move(requests), repaint);
    });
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
    // With the server off, the new endpoint is only saved; enabling it later starts from these
    // same settings.
    if (app.rig.settings.enabled) app.apply_rig_control();
}

std::string rig_control_status(const RadioApp& app) {
    if (const RigServer* server = app.rig.server())
        return listening_text(server->address(), server->port(), server->clients(), "client");
    return not_listening_text(app.rig.error());
}

void set_auto_reconnect(RadioApp& app, bool on) {
    app.link.auto_reconnect = on;
    save_changed_setting(app, setting_key::auto_reconnect);
    // `retry_link` looks at `reconnect_at` alone, so an attempt already scheduled must be
    // cancelled here; switching on schedules nothing until a link is next lost.
    if (!on) app.link.reconnect_at.reset();
}
