/*
 * Builds the file under a temporary name, then close() renames it over the target. An empty
 * failure_ means good so far; once set, it stops further writes and the rename. A writer destroyed
 * without close() deletes its work.
 */
#include "database/text_file.hpp"

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "common/file_path.hpp"

namespace StationDb {
namespace {

// errno values, whose texts are the C library's on every system.
std::string system_error_text(int error_number) { return std::generic_category().message(error_number); }

}  // namespace

// Members initialise in declaration order, and each of these needs the one before it.
TextFileWriter::TextFileWriter(std::string path)
    : path_(std::move(path)), temporary_path_(path_ + ".tmp"), file_(open_file(temporary_path_, "wb")) {
    if (file_ == nullptr) failure_ = system_error_text(errno);
}

TextFileWriter::~TextFileWriter() {
    if (file_ != nullptr) discard();
}

void TextFileWriter::write_line(std::string_view line) {
    if (!ok()) return;
    if (std::fwrite(line.data(), 1, line.size(), file_) != line.size() || std::fputc('\n', file_) == EOF)
        failure_ = system_error_text(errno);
}

Status TextFileWriter::close() {
    if (file_ != nullptr) {
        // Buffered bytes may reach the disk only here, so a full disk can first show now, before
        // the rename.
        const bool flushed = std::fclose(file_) == 0;
        file_ = nullptr;
        if (!flushed && ok()) failure_ = system_error_text(errno);
        std::error_code renamed;
        if (ok()) std::filesystem::rename(path_from_utf8(temporary_path_), path_from_utf8(path_), renamed);
        if (renamed) failure_ = renamed.message();
        if (!ok()) discard();
    }
    if (!ok()) return Error{failure_};
    return {};
}

void TextFileWriter::discard() {
    if (file_ != nullptr) std::fclose(file_);
    file_ = nullptr;
    // Taking an error code keeps a failed removal from throwing inside the destructor.
    std::error_code ignored;
    std::filesystem::remove(path_from_utf8(temporary_path_), ignored);
}

}  // namespace StationDb
