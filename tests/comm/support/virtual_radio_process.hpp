#pragma once
// Runs the virtual-ic7300 tool as a child process on its own pseudo-terminal and reads back its
// frame log. Starting and stopping the tool is the platform's part: a child process here, a Linux
// process started from Windows under Wine, its line then a COM port of the Wine prefix.
#include <chrono>
#include <ios>
#include <memory>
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
    // The name to open: a pseudo-terminal's path, or "COMn" under Wine.
    const std::string& port() const { return port_; }

    // One operator action (see the tool's usage), e.g. "dial 7100000" or "hangup".
    void control(const std::string& line);

    // Every frame logged so far; the log is read incrementally, so polling this is cheap.
    const std::vector<LoggedFrame>& frames();
    std::vector<LoggedFrame> received_frames();
    // True once the process has exited (for example after "hangup"), within `limit`.
    bool wait_for_exit(std::chrono::milliseconds limit);

private:
    struct Child;  // the running tool, as the platform knows it
    std::unique_ptr<Child> child_;
    std::string log_path_;
    std::string port_;
    std::vector<LoggedFrame> frames_;
    std::string unparsed_;  // the start of a line still being written
    std::streamoff log_read_ = 0;
};
