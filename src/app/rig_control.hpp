#pragma once
// The network rig-control server seen from the communication window: turning it on and off,
// moving it to another address or port, and what it is doing; and the reconnection option.
#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "app/listening_server.hpp"
#include "common/repaint.hpp"
#include "rigctl/rig_server.hpp"

class RadioApp;

// How long a rig-control client's VFO choice waits before the radio's VFO follows it.
inline constexpr auto kClientVfoDelay = std::chrono::seconds(1);

// The server as the operator set it up, the requests its clients send, and what their requests
// left pending.
class RigControl : public ListeningServer<RigServer, RigMessage> {
public:
    ListeningSettings settings{false, "127.0.0.1", "4532"};
    // A client's choice of VFO, not yet made on the radio: clients select a VFO around a read of
    // it, which the radio need not follow. Made on the radio when it lasts (kClientVfoDelay), or
    // before the client transmits or changes split.
    struct ClientVfo {
        bool vfo_b;
        std::chrono::steady_clock::time_point since;
    };
    std::optional<ClientVfo> client_vfo;

    // Stops the server, then starts it again if enabled. `repaint` wakes the window when a
    // request comes.
    void restart(const RepaintRequest& repaint);
};

// The checkbox: writes the setting and starts or stops the server.
void set_rig_control_enabled(RadioApp& app, bool on);
// The address or port field was edited and left: both are written, and a running server moves.
void commit_rig_control_endpoint(RadioApp& app);
// "Écoute sur 127.0.0.1:4532 — 2 clients", why it cannot listen, or "Serveur arrêté".
std::string rig_control_status(const RadioApp& app);

// The "Reconnexion automatique" checkbox: writes the setting; turned off, pending attempts stop.
void set_auto_reconnect(RadioApp& app, bool on);
