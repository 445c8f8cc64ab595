#pragma once
// A program run by the benchmark in a working directory of its own, with its standard input
// from /dev/null and its output in files there; ended with SIGTERM, as a session ending does.
#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

class ChildProcess {
public:
    ChildProcess(const std::vector<std::string>& command, const std::filesystem::path& workdir);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool started() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }
    // SIGTERM, then waits for the end; the exit status.
    int stop();

private:
    pid_t pid_ = -1;
};

// CPU time used so far by every thread of a process, in seconds.
double cpu_seconds(pid_t pid);

struct ResidentMemory {
    long anonymous_kb = 0;  // private to the process: heap, stacks, anonymous mappings
    long total_kb = 0;      // including the shared libraries it has touched
};
ResidentMemory resident_memory(pid_t pid);
