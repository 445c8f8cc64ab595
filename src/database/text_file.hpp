#pragma once
// Line-by-line writing of a file that replaces the previous one only once it is complete, with
// the system's own error descriptions.
#include <cstdio>
#include <string>
#include <string_view>

#include "common/result.hpp"

namespace StationDb {

// Writes lines ending in "\n" to a temporary file beside `path` (its name plus ".tmp"). close()
// puts it in place of the file at `path` only when every write succeeded, so a failed export
// leaves the last good backup as it was. The first failure is kept and every later write is
// skipped; close() reports it. The temporary file never outlives a failure.
class TextFileWriter {
public:
    explicit TextFileWriter(std::string path);
    TextFileWriter(const TextFileWriter&) = delete;
    TextFileWriter& operator=(const TextFileWriter&) = delete;
    ~TextFileWriter();

    bool ok() const { return failure_.empty(); }
    void write_line(std::string_view line);
    Status close();

private:
    void discard();

    std::string path_;
    std::string temporary_path_;
    std::FILE* file_ = nullptr;
    std::string failure_;
};

}  // namespace StationDb
