#pragma once
// Runs part of a test in a child process (POSIX), for faults that end or limit a whole process:
// a kill, a file size limit, another user's rights.
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

// Runs `body` in a forked child, which then ends at once with the code body returned. Returns
// the child's process id (-1 when it could not be started).
inline pid_t fork_child(const std::function<int()>& body) {
    const pid_t pid = fork();
    if (pid == 0) _exit(body());
    return pid;
}

// Waits for the child to end: its exit code, or 128 + the number of the signal that ended it.
inline int wait_for_child(pid_t pid) {
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
}
