/*
 * Turns the log file the radio tool appends to into LoggedFrame records. Each frames() call reads
 * on from the byte where the last one stopped, adds the complete lines to frames_ and returns the
 * whole history, which received_frames() filters into a copy.
 */
#include "support/virtual_radio_process.hpp"

#include <fstream>
#include <iterator>
#include <sstream>

namespace {

// "<ms> rx|tx FE FE ..." as the tool writes it.
LoggedFrame parse_log_line(const std::string& line) {
    std::istringstream fields(line);
    double ms = 0;
    std::string direction, bytes;
    fields >> ms >> direction;
    // "12.5 rx FE FE" gives 12.5 ms after the clock's epoch, received true, and the bytes with
    // their inner spaces.
    std::getline(fields >> std::ws, bytes);
    const auto since_boot = std::chrono::duration<double, std::milli>(ms);
    return {std::chrono::steady_clock::time_point(
                std::chrono::duration_cast<std::chrono::steady_clock::duration>(since_boot)),
            direction == "rx", bytes};
}

}  // namespace

// A later call may grow frames_ and so invalidate references to single frames.
const std::vector<LoggedFrame>& VirtualRadioProcess::frames() {
    std::ifstream log(log_path_, std::ios::binary);
    log.seekg(log_read_);
    std::string fresh((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    log_read_ += static_cast<std::streamoff>(fresh.size());
    unparsed_ += fresh;
    for (std::size_t end; (end = unparsed_.find('\n')) != std::string::npos;) {
        frames_.push_back(parse_log_line(unparsed_.substr(0, end)));
        unparsed_.erase(0, end + 1);
    }
    return frames_;
}

std::vector<LoggedFrame> VirtualRadioProcess::received_frames() {
    std::vector<LoggedFrame> received;
    for (auto& frame : frames())
        if (frame.received) received.push_back(frame);
    return received;
}
