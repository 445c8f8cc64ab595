// The fonts that come with the program lie beside its .exe; fonts installed on the machine are in
// the system's font folder.
#include "gui/fonts/font_files.hpp"

#include <windows.h>
#include <knownfolders.h>
#include <shlobj.h>

#include <filesystem>
#include <vector>

#include "common/file_path.hpp"

namespace {

std::filesystem::path program_folder() {
    std::vector<wchar_t> path(MAX_PATH);
    for (;;) {
        const DWORD length = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) return {};
        if (length < path.size()) return std::filesystem::path(std::wstring(path.data(), length)).parent_path();
        path.resize(path.size() * 2);  // a long path was cut short
    }
}

std::filesystem::path system_font_folder() {
    wchar_t* folder = nullptr;
    std::filesystem::path path;
    if (SUCCEEDED(::SHGetKnownFolderPath(FOLDERID_Fonts, 0, nullptr, &folder))) path = folder;
    ::CoTaskMemFree(folder);
    return path;
}

}  // namespace

std::string font_file(const std::string& file_name) {
    static const std::filesystem::path kFolders[] = {program_folder(), system_font_folder()};
    for (const std::filesystem::path& folder : kFolders) {
        if (folder.empty()) continue;
        const std::filesystem::path path = folder / path_from_utf8(file_name);
        std::error_code absent;
        if (std::filesystem::is_regular_file(path, absent)) return utf8_from_path(path);
    }
    return {};
}
