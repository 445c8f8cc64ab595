#pragma once
// Runs a test in a fresh temporary working directory (memories.db and info.txt are relative to
// it) and returns to the previous one afterwards.
#include <filesystem>
#include <string>

class TempWorkdir {
public:
    TempWorkdir();
    ~TempWorkdir();
    TempWorkdir(const TempWorkdir&) = delete;
    TempWorkdir& operator=(const TempWorkdir&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path previous_;
    std::filesystem::path path_;
};

std::string read_bytes(const std::filesystem::path& path);
void write_bytes(const std::filesystem::path& path, const std::string& bytes);
