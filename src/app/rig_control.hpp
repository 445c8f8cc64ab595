#pragma once
// The network rig-control server seen from the communication window: turning it on and off,
// moving it to another address or port, and what it is doing; and the reconnection option.
#include <string>

class RadioApp;

// The checkbox: writes the setting and starts or stops the server.
void set_rig_control_enabled(RadioApp& app, bool on);
// The address or port field was edited and left: both are written, and a running server moves.
void commit_rig_control_endpoint(RadioApp& app);
// "Écoute sur 127.0.0.1:4532 — 2 clients", why it cannot listen, or "Serveur arrêté".
std::string rig_control_status(const RadioApp& app);

// The "Reconnexion automatique" checkbox: writes the setting; turned off, pending attempts stop.
void set_auto_reconnect(RadioApp& app, bool on);
