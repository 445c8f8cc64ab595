/*
 * Starts the virtual radio with two pipes, one for operator commands on its standard input and one
 * for the port name it prints first. The constructor returns once that line is read or has failed
 * to come, and an empty port_ then marks a failed start. The log goes into a temporary directory
 * that the destructor removes after the child has ended.
 */
#include "support/virtual_radio_process.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "support/wait.hpp"

extern char** environ;

namespace {

// The first line the child prints: its pseudo-terminal's path.
std::string read_first_line(int fd, std::chrono::milliseconds limit) {
    std::string line;
    // One deadline covers the whole line, so a child that prints slowly cannot stretch the limit
    // byte by byte. A timeout or an end of file before the newline gives an empty string.
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (line.empty() || line.back() != '\n') {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd waiter{fd, POLLIN, 0};
        if (left.count() <= 0 || poll(&waiter, 1, static_cast<int>(left.count())) <= 0) return {};
        char c;
        if (read(fd, &c, 1) != 1) return {};
        line += c;
    }
    line.pop_back();
    return line;
}

}  // namespace

struct VirtualRadioProcess::Child {
    std::string log_dir;
    pid_t pid = -1;
    int control_fd = -1;
};

VirtualRadioProcess::VirtualRadioProcess(const std::vector<std::string>& options) : child_(std::make_unique<Child>()) {
    signal(SIGPIPE, SIG_IGN);  // the radio may already have left when told to quit
    char dir_template[] = "/tmp/kestrin-radio-XXXXXX";
    if (mkdtemp(dir_template) == nullptr) return;
    child_->log_dir = dir_template;
    log_path_ = child_->log_dir + "/frames.log";

    int to_child[2], from_child[2];
    // The child gets just the dup2 copies, which lose O_CLOEXEC. If it also inherited the write
    // end of its own input, closing control_fd would never show it an end of file.
    if (pipe2(to_child, O_CLOEXEC) != 0) return;
    if (pipe2(from_child, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, to_child[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, from_child[1], STDOUT_FILENO);

    std::vector<std::string> args{VIRTUAL_IC7300_PATH, "--log", log_path_};
    args.insert(args.end(), options.begin(), options.end());
    std::vector<char*> argv;
    for (auto& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    const int spawned = posix_spawn(&child_->pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(to_child[0]);
    close(from_child[1]);
    child_->control_fd = to_child[1];
    // The destructor signals any pid above zero, so a failed spawn must leave -1 here.
    if (spawned != 0) {
        child_->pid = -1;
        close(from_child[0]);
        return;
    }
    port_ = read_first_line(from_child[0], std::chrono::seconds(5));
    close(from_child[0]);
}

VirtualRadioProcess::~VirtualRadioProcess() {
    if (child_->pid > 0) {
        control("quit");
        if (!wait_for_exit(std::chrono::seconds(2))) {
            kill(child_->pid, SIGKILL);
            waitpid(child_->pid, nullptr, 0);
        }
    }
    if (child_->control_fd >= 0) close(child_->control_fd);
    if (!child_->log_dir.empty()) std::filesystem::remove_all(child_->log_dir);
}

void VirtualRadioProcess::control(const std::string& line) {
    const std::string text = line + "\n";
    (void)!write(child_->control_fd, text.data(), text.size());
}

bool VirtualRadioProcess::wait_for_exit(std::chrono::milliseconds limit) {
    if (child_->pid <= 0) return true;
    const bool exited = wait_until([this] { return waitpid(child_->pid, nullptr, WNOHANG) == child_->pid; }, limit);
    // waitpid has reaped the child and its pid may be reused, so forget it: the destructor then
    // kills nothing, and another call returns true at once.
    if (exited) child_->pid = -1;
    return exited;
}

