#pragma once
// Frames as the simulated transceiver sees them on its line: cut out of the received stream, and
// built for its answers and broadcasts (source 94).
#include <cstdint>
#include <initializer_list>
#include <span>
#include <vector>

namespace vradio {

using Bytes = std::vector<std::uint8_t>;

inline constexpr std::uint8_t kOwnAddress = 0x94;
inline constexpr std::uint8_t kEveryone = 0x00;

// Splits the incoming stream at FE FE ... FD. Bytes outside frames are dropped, and a frame that
// never ends is dropped once it is unreasonably long.
class FrameSplitter {
public:
    void append(std::span<const std::uint8_t> bytes);
    // The next complete frame, preamble to FD inclusive, or an empty vector.
    Bytes next();

private:
    Bytes pending_;
};

// FE FE `destination` 94, then the parts in order, then FD.
Bytes radio_frame(std::uint8_t destination, std::initializer_list<std::span<const std::uint8_t>> parts);

// Positions inside a received frame.
struct FrameView {
    std::span<const std::uint8_t> bytes;

    std::uint8_t destination() const { return bytes[2]; }
    std::uint8_t source() const { return bytes[3]; }
    std::uint8_t command() const { return bytes[4]; }
    // Everything between the command byte and FD (sub-command included).
    std::span<const std::uint8_t> payload() const { return bytes.subspan(5, bytes.size() - 6); }
};

}  // namespace vradio
