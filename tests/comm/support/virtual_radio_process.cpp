#include "support/virtual_radio_process.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "support/wait.hpp"

extern char** environ;

namespace {

// The first line the child prints: its pseudo-terminal's path.
std::string read_first_line(int fd, std::chrono::milliseconds limit) {
    std::string line;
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

VirtualRadioProcess::VirtualRadioProcess(const std::vector<std::string>& options) {
    signal(SIGPIPE, SIG_IGN);  // the radio may already have left when told to quit
    char dir_template[] = "/tmp/kestrin-radio-XXXXXX";
    if (mkdtemp(dir_template) == nullptr) return;
    log_dir_ = dir_template;
    log_path_ = log_dir_ + "/frames.log";

    int to_child[2], from_child[2];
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
    const int spawned = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(to_child[0]);
    close(from_child[1]);
    control_fd_ = to_child[1];
    if (spawned != 0) {
        pid_ = -1;
        close(from_child[0]);
        return;
    }
    port_ = read_first_line(from_child[0], std::chrono::seconds(5));
    close(from_child[0]);
}

VirtualRadioProcess::~VirtualRadioProcess() {
    if (pid_ > 0) {
        control("quit");
        if (!wait_for_exit(std::chrono::seconds(2))) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    if (control_fd_ >= 0) close(control_fd_);
    if (!log_dir_.empty()) std::filesystem::remove_all(log_dir_);
}

void VirtualRadioProcess::control(const std::string& line) {
    const std::string text = line + "\n";
    (void)!write(control_fd_, text.data(), text.size());
}

bool VirtualRadioProcess::wait_for_exit(std::chrono::milliseconds limit) {
    if (pid_ <= 0) return true;
    const bool exited = wait_until([this] { return waitpid(pid_, nullptr, WNOHANG) == pid_; }, limit);
    if (exited) pid_ = -1;
    return exited;
}

namespace {

// "<ms> rx|tx FE FE ..." as the tool writes it.
LoggedFrame parse_log_line(const std::string& line) {
    std::istringstream fields(line);
    double ms = 0;
    std::string direction, bytes;
    fields >> ms >> direction;
    std::getline(fields >> std::ws, bytes);
    const auto since_boot = std::chrono::duration<double, std::milli>(ms);
    return {std::chrono::steady_clock::time_point(
                std::chrono::duration_cast<std::chrono::steady_clock::duration>(since_boot)),
            direction == "rx", bytes};
}

}  // namespace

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
