#pragma once
// The simulated transceiver's end of the serial line: the master side of a pseudo-terminal whose
// slave path the controller opens as its serial port.
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace vradio {

class PtyLine {
public:
    // Opens a pseudo-terminal in raw mode; nothing on failure (the reason is on stderr).
    static std::optional<PtyLine> open();

    PtyLine(PtyLine&& other) noexcept;
    PtyLine& operator=(PtyLine&&) = delete;
    ~PtyLine();

    const std::string& slave_path() const { return slave_path_; }
    int fd() const { return master_; }

    // Bytes waiting on the line, without blocking; empty when there are none.
    std::span<const std::uint8_t> read_available();
    // Best effort: a controller that does not read for long enough loses what does not fit.
    void write(std::span<const std::uint8_t> bytes);
    // Closes both ends, as a pulled cable would: the controller sees the line hang up.
    void hang_up();

private:
    PtyLine(int master, int held_slave, std::string slave_path);

    int master_;
    int held_slave_;  // kept open so the line stays up between two controller sessions
    std::string slave_path_;
    std::uint8_t buffer_[1024];
};

}  // namespace vradio
