#include "app/web_remote.hpp"

#include <cstdio>
#include <random>

#include "app/operator_actions.hpp"
#include "app/radio_app.hpp"
#include "app/settings_codec.hpp"
#include "common/decimal.hpp"
#include "net/endpoint_text.hpp"

namespace {

std::string pages_text(std::size_t count) { return std::to_string(count) + (count > 1 ? " pages" : " page"); }

bool listens_everywhere(const std::string& address) { return address == "0.0.0.0" || address == "::"; }

}  // namespace

void WebRemote::stop() {
    server_.reset();
    messages.reset();
    pages.clear();
    error_.clear();
}

void WebRemote::restart(const RepaintRequest& repaint, const std::string& version) {
    stop();
    if (!settings.enabled) return;
    const auto port = parse_unsigned<std::uint16_t>(settings.port);
    if (!port) {
        error_ = "Port invalide : " + settings.port;
        return;
    }
    auto [messages_tx, messages_rx] = make_channel<WebMessage>();
    WebServerSettings server_settings{settings.address, *port,
                                      serves_this_machine_only(settings.address) ? std::string() : settings.token, version};
    auto started = WebServer::start(std::move(server_settings), std::move(messages_tx), repaint);
    if (!started) {
        error_ = started.error();
        return;
    }
    server_ = std::move(started).value();
    messages = std::move(messages_rx);
}

bool serves_this_machine_only(const std::string& address) {
    return address == "127.0.0.1" || address == "::1" || address == "localhost";
}

std::string make_web_token() {
    std::random_device entropy;
    std::string token;
    for (int i = 0; i < 4; ++i) {
        char part[9];
        std::snprintf(part, sizeof part, "%08x", static_cast<unsigned>(entropy()));
        token += part;
    }
    return token;
}

void RadioApp::apply_web_remote() {
    // Every page goes with the server: a transmission one of them keyed ends with it.
    if (transmission.owner && transmission.owner->page) end_transmission(*this);
    if (web.settings.enabled && !serves_this_machine_only(web.settings.address) && web.settings.token.empty()) {
        web.settings.token = make_web_token();
        save_changed_setting(*this, setting_key::web_token);
    }
    web.restart(repaint(), kVersion);
}

void set_web_remote_enabled(RadioApp& app, bool on) {
    app.web.settings.enabled = on;
    save_changed_setting(app, setting_key::web_enabled);
    app.apply_web_remote();
}

void renew_web_token(RadioApp& app) {
    app.web.settings.token = make_web_token();
    save_changed_setting(app, setting_key::web_token);
    app.apply_web_remote();
}

void commit_web_remote_endpoint(RadioApp& app) {
    save_changed_setting(app, setting_key::web_address);
    save_changed_setting(app, setting_key::web_port);
    if (app.web.settings.enabled) app.apply_web_remote();
}

std::string web_remote_status(const RadioApp& app) {
    if (const WebServer* server = app.web.server())
        return "Écoute sur " + endpoint_text(server->settings().address, std::to_string(server->settings().port)) +
               " — " + pages_text(server->pages());
    if (!app.web.error().empty()) return app.web.error();
    return "Serveur arrêté";
}

std::string web_remote_link(const RadioApp& app, const std::string& host) {
    const WebServer* server = app.web.server();
    if (!server) return {};
    const WebServerSettings& s = server->settings();
    const std::string address = listens_everywhere(s.address) ? host : s.address;
    std::string link = "http://" + endpoint_text(address, std::to_string(s.port)) + "/";
    if (!s.token.empty()) link += "?t=" + s.token;
    return link;
}
