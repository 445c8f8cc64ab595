#include "common/url_opener.hpp"

#include <spawn.h>
#include <sys/wait.h>

#include <fcntl.h>

#include <system_error>
#include <thread>

extern char** environ;

void open_in_browser(const std::string& url) {
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // Its own session: the browser outlives neither a Ctrl-C of ours nor our terminal.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);

    std::string program = "xdg-open";
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    const int failed = posix_spawnp(&pid, program.c_str(), &files, &attributes, argv, environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&files);
    if (failed) return;
    // Reaped in the background so that no zombie stays behind and the interface never waits.
    try {
        std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
    } catch (const std::system_error&) {
        // No thread to spare: the opener's exit status goes unread, nothing else is lost.
    }
}
