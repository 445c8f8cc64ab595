#pragma once
// One simulated IC-7300 on its line: answers what the controller sends, and takes operator
// actions from a control channel (turning the dial, keying up, going silent, pulling the cable).
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "frame_log.hpp"
#include "keyer.hpp"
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

    // When something is next due without anything arriving: a sweep while the scope streams, the
    // end of a CW text or of the transmission after it; none when all is quiet.
    std::optional<std::chrono::steady_clock::time_point> next_due_at() const;
    // Does what is due at `now`.
    void run_due(std::chrono::steady_clock::time_point now);

    void go_silent() { silent_ = true; }
    void hang_up() { line_.hang_up(); }

private:
    std::optional<std::chrono::steady_clock::time_point> next_sweep_at() const;
    void send(const Bytes& frame);

    PtyLine line_;
    FrameLog& log_;
    RadioState state_;
    Meters meters_;
    Keyer keyer_;
    Responder responder_;
    FrameSplitter splitter_;
    Scope scope_;
    std::chrono::steady_clock::time_point next_sweep_{};
    bool silent_;
};

}  // namespace vradio
