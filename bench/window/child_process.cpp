/*
 * Runs a program through posix_spawn and reads what it costs from /proc. A positive pid_ means
 * there is a child still to be reaped; a failed spawn or a finished stop() leaves -1, which turns
 * later stops and the destructor into no-ops. CPU and memory have to be read before stop(), while
 * the process still has its /proc entries.
 */
#include "child_process.hpp"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>

extern char** environ;

ChildProcess::ChildProcess(const std::vector<std::string>& command, const std::filesystem::path& workdir) {
    // argv needs writable, null-terminated strings; this copy owns them and has to outlive the
    // spawn call.
    std::vector<std::string> arguments = command;
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The actions run in this order in the child, so the relative output files below land in
    // workdir.
    posix_spawn_file_actions_addchdir_np(&actions, workdir.c_str());
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "stdout.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, "stderr.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
}

ChildProcess::~ChildProcess() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    // Reaps the killed child, which would otherwise remain as a zombie.
    waitpid(pid_, nullptr, 0);
}

int ChildProcess::stop() {
    if (pid_ <= 0) return -1;
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    // A child ended by a signal reports as a shell would: SIGTERM, 15, gives 143.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

double cpu_seconds(pid_t pid) {
    // The scheduler's own count of each thread's running time, in nanoseconds: the user and system
    // times of /proc/PID/stat are sampled at the clock tick, which a program that wakes briefly
    // many times a second falls between or on unevenly.
    std::uint64_t nanoseconds = 0;
    std::error_code error;
    for (const auto& thread : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
        std::ifstream schedstat(thread.path() / "schedstat");
        std::uint64_t running = 0;
        // The first field is the running time. A thread that ended after being listed fails to
        // read and adds nothing.
        if (schedstat >> running) nanoseconds += running;
    }
    return static_cast<double>(nanoseconds) / 1e9;
}

ResidentMemory resident_memory(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    ResidentMemory memory;
    for (std::string line; std::getline(status, line);) {
        std::istringstream fields(line);
        std::string name;
        long kb = 0;
        fields >> name >> kb;
        // Lines without a number in second place leave kb at 0 and match neither name.
        if (name == "RssAnon:") memory.anonymous_kb = kb;
        if (name == "VmRSS:") memory.total_kb = kb;
    }
    return memory;
}
