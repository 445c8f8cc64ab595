/*
 * Runs the rigctl client as a child process, with one pipe feeding its input and another
 * collecting its output and errors together. Reading and asking for the exit status do not wait,
 * so a test can poll both. The destructor ends a client that is still running.
 */
#include "support/rigctl_process.hpp"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

RigctlProcess::RigctlProcess(std::uint16_t port, const std::vector<std::string>& commands) {
    signal(SIGPIPE, SIG_IGN);  // the client may be gone when a line is written to it
    int to_child[2], from_child[2];
    if (pipe2(to_child, O_CLOEXEC) != 0) return;
    if (pipe2(from_child, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The duplicates survive the exec while the original descriptors close, so the client keeps no
    // write end of its own input.
    posix_spawn_file_actions_adddup2(&actions, to_child[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, from_child[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, from_child[1], STDERR_FILENO);

    std::vector<std::string> args{"rigctl", "-m", "2", "-r", "127.0.0.1:" + std::to_string(port)};
    args.insert(args.end(), commands.begin(), commands.end());
    // Points into args, which must stay unchanged until the spawn.
    std::vector<char*> argv;
    for (auto& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    if (posix_spawnp(&pid_, "rigctl", &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(to_child[0]);
    close(from_child[1]);
    input_fd_ = to_child[1];
    output_fd_ = from_child[0];
    fcntl(output_fd_, F_SETFL, O_NONBLOCK);
}

RigctlProcess::~RigctlProcess() {
    close(input_fd_);  // an interactive client ends at the end of its input
    // Once the status has been collected the pid may belong to another process, so it is not
    // signalled.
    if (pid_ > 0 && !exit_status()) {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    close(output_fd_);
}

void RigctlProcess::send(const std::string& line) {
    const std::string text = line + "\n";
    (void)!write(input_fd_, text.data(), text.size());
}

const std::string& RigctlProcess::output() {
    char chunk[4096];
    for (ssize_t got; (got = read(output_fd_, chunk, sizeof chunk)) > 0;) output_.append(chunk, static_cast<std::size_t>(got));
    return output_;
}

std::optional<int> RigctlProcess::exit_status() {
    int status = 0;
    // A child can be reaped only once, so the result is kept; -1 means a signal ended it.
    if (!status_ && pid_ > 0 && waitpid(pid_, &status, WNOHANG) == pid_)
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return status_;
}
