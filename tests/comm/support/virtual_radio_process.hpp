#pragma once
// Runs the virtual-ic7300 tool as a child process on its own pseudo-terminal and reads back its
// frame log.
#include <sys/types.h>

#include <chrono>
#include <ios>
#include <string>
#include <vector>

struct LoggedFrame {
    std::chrono::steady_clock::time_point at;  // when the radio read or wrote it
    bool received;                               // written by the controller, read by the radio
    std::string bytes;                           // "FE FE 94 E0 ..."
};

class VirtualRadioProcess {
public:
    explicit VirtualRadioProcess(const std::vector<std::string>& options = {});
    ~VirtualRadioProcess();
    VirtualRadioProcess(const VirtualRadioProcess&) = delete;
    VirtualRadioProcess& operator=(const VirtualRadioProcess&) = delete;

    bool ok() const { return !port_.empty(); }
    const std::string& port() const { return port_; }

    // One operator action (see the tool's usage), e.g. "dial 7100000" or "hangup".
    void control(const std::string& line);

    // Every frame logged so far; the log is read incrementally, so polling this is cheap.
    const std::vector<LoggedFrame>& frames();
    std::vector<LoggedFrame> received_frames();
    // True once the process has exited (for example after "hangup"), within `limit`.
    bool wait_for_exit(std::chrono::milliseconds limit);

private:
    std::string log_dir_;
    std::string log_path_;
    std::string port_;
    pid_t pid_ = -1;
    int control_fd_ = -1;
    std::vector<LoggedFrame> frames_;
    std::string unparsed_;  // the start of a line still being written
    std::streamoff log_read_ = 0;
};
