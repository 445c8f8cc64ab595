#pragma once
// Runs the common rig-control client, `rigctl -m 2 -r 127.0.0.1:PORT` (its "NET rigctl" model,
// the one digital-mode programs and loggers use), as a child process. Nothing here waits: the
// test thread keeps running the interface's frames while the client talks to the program.
#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class RigctlProcess {
public:
    // With commands, the client runs them and exits; without, it reads them from send().
    RigctlProcess(std::uint16_t port, const std::vector<std::string>& commands);
    ~RigctlProcess();
    RigctlProcess(const RigctlProcess&) = delete;
    RigctlProcess& operator=(const RigctlProcess&) = delete;

    bool started() const { return pid_ > 0; }
    void send(const std::string& line);
    // Everything the client printed so far (standard output and error together).
    const std::string& output();
    // The exit status once the client has ended.
    std::optional<int> exit_status();

private:
    pid_t pid_ = -1;
    int input_fd_ = -1;
    int output_fd_ = -1;
    std::string output_;
    std::optional<int> status_;
};
