/*
 * Gives a test a private working directory, and reads and writes whole files byte for byte. The
 * constructor notes the old directory, creates a new one and enters it; the destructor goes back
 * and deletes it.
 */
#include "temp_workdir.hpp"

#include <fstream>
#include <random>
#include <sstream>
#include <string>

namespace {

// A directory of its own under the system's temporary folder; a name already taken is drawn again.
std::filesystem::path fresh_directory() {
    std::random_device seed;
    std::mt19937_64 draw(seed());
    for (;;) {
        const auto path = std::filesystem::temp_directory_path() / ("kestrin-test-" + std::to_string(draw()));
        // False means the name is taken; other failures throw, so the loop cannot spin on an
        // unwritable folder.
        if (std::filesystem::create_directory(path)) return path;
    }
}

}  // namespace

TempWorkdir::TempWorkdir() : previous_(std::filesystem::current_path()), path_(fresh_directory()) {
    std::filesystem::current_path(path_);
}

TempWorkdir::~TempWorkdir() {
    // Leave before deleting: some systems refuse to remove a process's current directory.
    std::filesystem::current_path(previous_);
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::string read_bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return std::move(bytes).str();
}

void write_bytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}
