#include "database/text_file.hpp"

#include <cerrno>
#include <system_error>

#include "database/text_encoding.hpp"

namespace StationDb {
namespace {

std::string system_error_text(int error_number) {
    return std::system_category().message(error_number);
}

}  // namespace

Result<std::string> read_utf8_file(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return Error{system_error_text(errno)};
    std::string bytes;
    char buffer[1 << 16];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.append(buffer, got);
    const int read_error = std::ferror(file) ? errno : 0;
    std::fclose(file);
    if (read_error != 0) return Error{system_error_text(read_error)};
    if (!is_valid_utf8(bytes)) return Error{"le fichier n'est pas un texte UTF-8 valide"};
    return bytes;
}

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
