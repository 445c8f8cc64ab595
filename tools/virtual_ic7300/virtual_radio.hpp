#pragma once
// One simulated IC-7300 on its line: answers what the controller sends, and takes operator
// actions from a control channel (turning the dial, keying up, going silent, pulling the cable).
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "frame_log.hpp"
#include "meters.hpp"
#include "pty_line.hpp"
#include "radio_state.hpp"
#include "responder.hpp"
#include "scope.hpp"

namespace vradio {

class VirtualRadio {
public:
    VirtualRadio(PtyLine line, FrameLog& log, std::uint32_t seed, bool silent);

    int line_fd() const { return line_.fd(); }

    // Reads what the controller wrote and answers each frame addressed to the radio.
    void serve_line();

    enum class After { keep_running, stop };
    // One operator action, e.g. "dial 7100000", "mode 3 2", "ptt on", "silent", "talk",
    // "hangup", "quit".
    After control(const std::string& line);

    // While the scope streams: when the next sweep is due.
    std::optional<std::chrono::steady_clock::time_point> next_sweep_at() const;
    // Sends the sweep that is due at `now`, if one is.
    void send_due_sweep(std::chrono::steady_clock::time_point now);

    void go_silent() { silent_ = true; }
    void hang_up() { line_.hang_up(); }

private:
    void send(const Bytes& frame);

    PtyLine line_;
    FrameLog& log_;
    RadioState state_;
    Meters meters_;
    Responder responder_;
    FrameSplitter splitter_;
    Scope scope_;
    std::chrono::steady_clock::time_point next_sweep_{};
    bool silent_;
};

}  // namespace vradio
