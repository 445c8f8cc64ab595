#pragma once
// One line per frame on the line, "<monotonic ms> rx|tx <bytes in hex>", so tests can see what
// the controller wrote and when. The clock is CLOCK_MONOTONIC, like std::chrono::steady_clock.
#include <cstdint>
#include <span>
#include <string>

namespace vradio {

class FrameLog {
public:
    // No path: logs nothing.
    explicit FrameLog(const std::string& path);
    ~FrameLog();
    FrameLog(const FrameLog&) = delete;
    FrameLog& operator=(const FrameLog&) = delete;

    bool ok() const { return path_empty_ || fd_ >= 0; }
    void received(std::span<const std::uint8_t> frame) { write("rx", frame); }
    void sent(std::span<const std::uint8_t> frame) { write("tx", frame); }

private:
    void write(const char* direction, std::span<const std::uint8_t> frame);

    int fd_ = -1;
    bool path_empty_;
};

}  // namespace vradio
