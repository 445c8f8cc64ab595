/*
 * Runs the browser server from the operator's settings and reports on it. A changed setting is
 * saved, then RadioApp::apply_web_remote ends a transmission keyed by a page, makes a missing
 * token and has WebRemote::restart drop the pages and start again. The status and link texts are
 * built from the running server's own settings, so they describe what is listening now, even while
 * the fields are being edited.
 */
#include "app/web_remote.hpp"

#include <cstdio>
#include <random>

#include "app/operator_actions.hpp"
#include "app/radio_app.hpp"
#include "app/settings_codec.hpp"
#include "net/endpoint_text.hpp"
#include "net/tcp_socket.hpp"

namespace {

bool listens_everywhere(const std::string& address) { return address == "0.0.0.0" || address == "::"; }

}  // namespace

void WebRemote::stop() {
    ListeningServer::stop();
    pages.clear();
}

void WebRemote::restart(const RepaintRequest& repaint, const std::string& version) {
    pages.clear();
    // The loopback fallback gives the link a host even when no network address is found. For a
    // specific address the field stays empty, since the link then uses that address itself.
    network_address = listens_everywhere(settings.address) ? local_network_address().value_or("127.0.0.1") : "";
    ListeningServer::restart(settings, [&](std::uint16_t port, Sender<WebMessage> messages) {
        // A token kept from an earlier network address is not handed over for loopback, so the
        // link leaves it out too.
        const std::string token = serves_this_machine_only(settings.address) ? std::string() : settings.token;
        return WebServer::start({settings.address, port, token, version}, std::move(messages), repaint);
    });
}

bool serves_this_machine_only(const std::string& address) {
    return address == "127.0.0.1" || address == "::1" || address == "localhost";
}

std::string make_web_token() {
    std::random_device entropy;
    std::string token;
    for (int i = 0; i < 4; ++i) {
        char part[9];
        // Eight zero-padded digits and the terminator fill the nine bytes, and four rounds give 32
        // digits. Without the padding a small draw would shorten the token.
        std::snprintf(part, sizeof part, "%08x", static_cast<unsigned>(entropy()));
        token += part;
    }
    return token;
}

void RadioApp::apply_web_remote() {
    // Every page goes with the server: a transmission one of them keyed ends with it.
    if (transmission.owner && transmission.owner->page) end_transmission(*this);
    // Done before the restart, which reads settings.token to start the server.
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
    // While disabled, the new endpoint is only saved; enabling the server later picks it up.
    if (app.web.settings.enabled) app.apply_web_remote();
}

std::string web_remote_status(const RadioApp& app) {
    if (const WebServer* server = app.web.server())
        return listening_text(server->settings().address, server->settings().port, server->pages(), "page");
    return not_listening_text(app.web.error());
}

std::string web_remote_link(const RadioApp& app) {
    const WebServer* server = app.web.server();
    if (!server) return {};
    const WebServerSettings& s = server->settings();
    const std::string address = listens_everywhere(s.address) ? app.web.network_address : s.address;
    std::string link = "http://" + endpoint_text(address, std::to_string(s.port)) + "/";
    if (!s.token.empty()) link += "?t=" + s.token;
    return link;
}
