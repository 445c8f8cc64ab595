/*
 * Supplies the command line, the installed check and the per-user directory from Windows calls.
 * The installed check rests on the executable's own directory, not the current one, and a failed
 * call gives an empty result rather than an error.
 */
#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>

#include <system_error>

#include "common/data_dir.hpp"
#include "common/wide_text_win32.hpp"

namespace {

// The installer writes it beside the executable; the zip has none.
constexpr const wchar_t* kInstalledMarker = L"orvane-kestrin.installed";

std::filesystem::path executable_dir() {
    std::wstring name(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = ::GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
        if (length == 0) return {};
        if (length < name.size()) {
            name.resize(length);
            return std::filesystem::path(name).parent_path();
        }
        // A length equal to the buffer's size means the name was cut: a 300-character path fills
        // 260, then fits in 520.
        name.resize(name.size() * 2);
    }
}

}  // namespace

// The ANSI argv loses any character outside the system's code page: the wide command line keeps them.
std::vector<std::string> command_line_arguments(int, char**) {
    std::vector<std::string> arguments;
    int count = 0;
    LPWSTR* wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (!wide) return arguments;
    for (int i = 1; i < count; ++i) arguments.push_back(utf8_from_wide(wide[i]));
    ::LocalFree(wide);
    return arguments;
}

bool running_installed() {
    std::error_code error;
    const auto dir = executable_dir();
    // Without the check for empty, the marker's path would be relative and looked up in the
    // current directory.
    return !dir.empty() && std::filesystem::exists(dir / kInstalledMarker, error);
}

std::optional<std::filesystem::path> per_user_data_dir() {
    PWSTR roaming = nullptr;
    // The buffer is to be freed whether or not the call succeeds, hence the release on both paths.
    if (::SHGetKnownFolderPath(FOLDERID_RoamingAppData, 0, nullptr, &roaming) != S_OK) {
        ::CoTaskMemFree(roaming);
        return std::nullopt;
    }
    std::filesystem::path dir = std::filesystem::path(roaming) / L"Orvane Kestrin";
    ::CoTaskMemFree(roaming);
    return dir;
}
