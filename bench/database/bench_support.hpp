/*
 * Gives a storage benchmark its input, its scratch place and its figures: a file is read whole,
 * work runs in a fresh current directory, and the seconds of its runs are reduced to a median or a
 * percentile. A relative schedule path has to be read before ScopedWorkDirectory is built, because
 * that changes the current directory of the whole process.
 */
#pragma once
// Shared bits of the storage benchmarks: a throwaway working directory (memories.db lives in
// the working directory), the sample schedule and timing helpers.
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

class ScopedWorkDirectory {
public:
    ScopedWorkDirectory() : previous_(std::filesystem::current_path()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "kestrin-bench-XXXXXX").string();
        // mkdtemp writes the name it chose over the X's, so pattern is the real path afterwards.
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot create a temporary directory");
        path_ = pattern;
        std::filesystem::current_path(path_);
    }
    ~ScopedWorkDirectory() {
        // Steps out before the directory is removed; the error_code keeps a failed removal from
        // throwing out of the destructor.
        std::filesystem::current_path(previous_);
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path previous_;
    std::filesystem::path path_;
};

inline std::string read_whole_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The sample schedule: the first argument, or the configured default.
inline std::string schedule_sample_path(int argc, char** argv) {
    return argc > 1 ? argv[1] : KESTRIN_EIBI_SAMPLE;
}

template <typename Work>
double seconds_taken(Work work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Needs at least one value. An even count gives the upper of the two middle values: index 2 of
// four.
inline double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Nearest-rank percentile of sorted values.
inline double percentile(const std::vector<double>& sorted, double fraction) {
    const auto rank = static_cast<std::size_t>(fraction * static_cast<double>(sorted.size() - 1) + 0.5);
    return sorted[std::min(rank, sorted.size() - 1)];
}
