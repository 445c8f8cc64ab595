#pragma once
// The little the link needs from a serial port. One implementation per platform; the worker only
// sees this interface. Errors carry the system's text, as "<message> (os error <code>)".
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "comm/wakeup.hpp"
#include "common/result.hpp"

class SerialPort {
public:
    virtual ~SerialPort() = default;

    // Writes every byte, giving up after the port's time-out.
    virtual Status write_all(std::span<const std::uint8_t> bytes) = 0;

    // Reads what is waiting into `into`; when nothing is, waits for a first byte until `limit` has
    // passed or `wakeup` is raised (it is not taken here). 0 means nothing arrived. A line that
    // has gone away (adapter unplugged, other end of a pseudo-terminal closed) is an error, never
    // an endless run of empty reads.
    virtual Result<std::size_t> read_some(std::span<std::uint8_t> into, std::chrono::milliseconds limit,
                                          const Wakeup& wakeup) = 0;

    // The system's own handle of the port (a descriptor on POSIX, a HANDLE on Windows), for the
    // crash path, which can only make a system call.
    virtual std::intptr_t native_handle() const = 0;
};

// Opens `name` for exclusive use at `baud`, 8N1, raw, no flow control, DTR and RTS inactive, with
// `timeout` for writes.
Result<std::unique_ptr<SerialPort>> open_serial_port(const std::string& name, std::uint32_t baud,
                                                     std::chrono::milliseconds timeout);

// Names of the serial ports present, in the order the system lists them; nothing on failure.
std::optional<std::vector<std::string>> enumerate_serial_ports();

// The USB description of a port ("IC-7300 12345678"), empty when the system has none.
std::string describe_serial_port(const std::string& name);

// "<message> (os error <code>)" for a system error code.
std::string os_error_text(int code);
