/*
 * Formats each frame as one timestamped hex line and appends it to a file that is emptied on
 * opening and held open until destruction; without an open file, writing does nothing.
 */
#include "frame_log.hpp"

#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>

namespace vradio {

FrameLog::FrameLog(const std::string& path) : path_empty_(path.empty()) {
    if (!path_empty_) fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0644);
}

FrameLog::~FrameLog() {
    if (fd_ >= 0) ::close(fd_);
}

void FrameLog::write(const char* direction, std::span<const std::uint8_t> frame) {
    if (fd_ < 0) return;
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // Three characters per byte, plus 64 for the time, direction and terminator.
    std::string line(64 + 3 * frame.size(), '\0');
    // For example, 12 s and 345,678,901 ns print as 12345.678901.
    int used = std::snprintf(line.data(), line.size(), "%lld.%06ld %s",
                             static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1'000'000,
                             now.tv_nsec % 1'000'000, direction);
    for (std::uint8_t byte : frame) used += std::snprintf(line.data() + used, line.size() - used, " %02X", byte);
    line.resize(static_cast<std::size_t>(used));
    line += '\n';
    // One write per line, so a reader never sees half a line followed by another.
    (void)!::write(fd_, line.data(), line.size());
}

}  // namespace vradio
