/*
 * Answers the platform's questions behind the choice of data directory from argv, /proc and the
 * environment, keeping no state between calls.
 */
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <system_error>

#include "common/data_dir.hpp"

std::vector<std::string> command_line_arguments(int argc, char** argv) {
    // With argc 0 the range is empty instead of starting past its end.
    return std::vector<std::string>(argv + std::min(argc, 1), argv + argc);
}

bool running_installed() {
    std::error_code error;
    const auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return false;
    // Compares the directories themselves, not their spelling, so a symlinked path still matches.
    return std::filesystem::equivalent(executable.parent_path(), KESTRIN_INSTALL_BINDIR, error) && !error;
}

std::optional<std::filesystem::path> per_user_data_dir() {
    // A relative XDG_DATA_HOME is not a usable place: it is ignored and the home directory is used.
    if (const char* data_home = std::getenv("XDG_DATA_HOME"); data_home && data_home[0] == '/')
        return std::filesystem::path(data_home) / "orvane-kestrin";
    if (const char* home = std::getenv("HOME"); home && home[0] == '/')
        return std::filesystem::path(home) / ".local" / "share" / "orvane-kestrin";
    return std::nullopt;
}
