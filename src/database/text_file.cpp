#include "database/text_file.hpp"

#include <cerrno>
#include <system_error>


namespace StationDb {
namespace {

std::string system_error_text(int error_number) { return std::system_category().message(error_number); }

}  // namespace

TextFileWriter::TextFileWriter(const std::string& path) : file_(std::fopen(path.c_str(), "wb")) {
    if (file_ == nullptr) failure_ = system_error_text(errno);
}

TextFileWriter::~TextFileWriter() {
    if (file_ != nullptr) std::fclose(file_);
}

void TextFileWriter::write_line(std::string_view line) {
    if (!ok()) return;
    if (std::fwrite(line.data(), 1, line.size(), file_) != line.size() || std::fputc('\n', file_) == EOF)
        failure_ = system_error_text(errno);
}

Status TextFileWriter::close() {
    if (file_ != nullptr) {
        if (std::fclose(file_) != 0 && ok()) failure_ = system_error_text(errno);
        file_ = nullptr;
    }
    if (!ok()) return Error{failure_};
    return {};
}

}  // namespace StationDb
