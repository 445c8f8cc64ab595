#pragma once
// Starting a link worker on a serial port, and enumerating the ports.
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/channel.hpp"
#include "common/repaint.hpp"
#include "common/result.hpp"
#include "common/stop_signal.hpp"
#include "comm/link_messages.hpp"

using StopFlag = std::shared_ptr<StopSignal>;

// Lets the starter wait, for a bounded time, until a worker has ended (for example so that a
// queued SetPtt off reaches the radio before the process exits). Never blocks without a limit.
class LinkHandle {
public:
    struct State;
    explicit LinkHandle(std::shared_ptr<State> state) : state_(std::move(state)) {}
    // True when the worker has ended within the limit.
    bool wait_until_ended(std::chrono::milliseconds limit) const;

private:
    std::shared_ptr<State> state_;
};

// Opens the port (8N1, raw, no flow control, DTR/RTS cleared, 10 ms write time-out) and starts a
// detached worker thread that owns it. On failure everything given is released and the error is
// "Erreur d'ouverture: " followed by the port's error text.
Result<LinkHandle> start_link(const std::string& port_name, std::uint32_t baud_rate,
                              Receiver<LinkCommand> commands, Sender<LinkEvent> events,
                              StopFlag stop_flag, RepaintRequest repaint);

// Names of the serial ports present, in the order the system lists them; nothing on failure.
std::optional<std::vector<std::string>> list_serial_ports();
// The USB description of a port, empty when the system has none. Never opens the port.
std::string serial_port_description(const std::string& name);
