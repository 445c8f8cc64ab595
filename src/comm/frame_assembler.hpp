#pragma once
// Reassembles the byte stream read from the serial port into CI-V frames and keeps only those
// sent by the transceiver (source 94) to this controller (E0) or to everyone (00).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace civ {

// Beyond this many pending bytes without a complete frame, the oldest bytes are dropped.
inline constexpr std::size_t kMaxPendingBytes = 1024;

class FrameAssembler {
public:
    using FrameHandler = std::function<void(std::span<const std::uint8_t> frame)>;

    void append(std::span<const std::uint8_t> bytes);

    // Cuts every complete frame out of the pending bytes, in order, and hands each accepted one
    // to `on_accepted`; the span is valid only during the call, which must not append. Rejected
    // candidates (too short, foreign addresses, our own echo) are consumed silently. What is left
    // is at most kMaxPendingBytes long.
    void extract(const FrameHandler& on_accepted);

    std::span<const std::uint8_t> pending() const { return buffer_; }

private:
    std::vector<std::uint8_t> buffer_;
};

}  // namespace civ
