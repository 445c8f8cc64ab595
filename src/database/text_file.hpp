#pragma once
// Whole-file reading and line-by-line writing, with the system's own error descriptions.
#include <cstdio>
#include <string>
#include <string_view>

#include "common/result.hpp"
#include "common/text_file.hpp"

namespace StationDb {


// Creates or truncates a file and writes lines ending in "\n". The first failure is kept and
// every later write is skipped; close() reports it (or a failure to flush).
class TextFileWriter {
public:
    explicit TextFileWriter(const std::string& path);
    TextFileWriter(const TextFileWriter&) = delete;
    TextFileWriter& operator=(const TextFileWriter&) = delete;
    ~TextFileWriter();

    bool ok() const { return failure_.empty(); }
    void write_line(std::string_view line);
    Status close();

private:
    std::FILE* file_ = nullptr;
    std::string failure_;
};

}  // namespace StationDb
