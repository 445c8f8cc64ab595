// The virtual transceiver for Windows test programs under Wine. The tool is a Linux program:
// Wine starts it as a Unix process through the shell, its pseudo-terminal becomes the COM port
// of a link it makes in the prefix's device folder, and its operator actions arrive through a
// named pipe of the file system (Wine's own pipes do not reach a Unix process).
#include "support/virtual_radio_process.hpp"

#include <windows.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "support/wait.hpp"

namespace {

// Wine shows the whole Unix file system as drive Z:.
std::string windows_path(const std::string& unix_path) {
    std::string path = "Z:" + unix_path;
    for (char& c : path)
        if (c == '/') c = '\\';
    return path;
}

std::string first_line(const std::string& path) {
    std::ifstream file(path);
    std::string line;
    return std::getline(file, line) && file ? line : std::string{};
}

bool file_exists(const std::string& path) { return std::filesystem::exists(path); }

// Runs a shell command line as a Unix process; returns at once.
bool run_shell(const std::string& script) {
    std::wstring command = L"Z:\\bin\\sh -c \"" + std::wstring(script.begin(), script.end()) + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!::CreateProcessW(L"Z:\\bin\\sh", command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                          &process))
        return false;
    // A Unix process has no Windows handles to close; they are null then.
    if (process.hThread) ::CloseHandle(process.hThread);
    if (process.hProcess) ::CloseHandle(process.hProcess);
    return true;
}

std::atomic<int> g_next_port{10};  // COM10 and above: the device-namespace names

}  // namespace

struct VirtualRadioProcess::Child {
    std::string unix_dir;
    std::string dir;  // the same, as Windows sees it
    HANDLE control = INVALID_HANDLE_VALUE;
    ~Child() {
        if (control != INVALID_HANDLE_VALUE) ::CloseHandle(control);
    }
};

VirtualRadioProcess::VirtualRadioProcess(const std::vector<std::string>& options) : child_(std::make_unique<Child>()) {
    const char* prefix = std::getenv("WINEPREFIX");
    if (prefix == nullptr) return;
    const int number = g_next_port++;
    child_->unix_dir = "/tmp/kestrin-radio-" + std::to_string(::GetCurrentProcessId()) + "-" + std::to_string(number);
    child_->dir = windows_path(child_->unix_dir);
    if (!std::filesystem::create_directory(child_->dir)) return;
    log_path_ = child_->dir + "\\frames.log";

    std::string arguments;
    for (const std::string& option : options) arguments += " '" + option + "'";
    const std::string link = std::string(prefix) + "/dosdevices/com" + std::to_string(number);
    // The shell stays to tell when the radio has ended, which Wine cannot for a Unix process.
    const std::string script = "cd '" + child_->unix_dir + "' && mkfifo control && { '" VIRTUAL_IC7300_PATH
                               "' --link '" + link + "' --log frames.log" + arguments +
                               " <>control >port.txt & echo $! >pid; wait $!; echo >exited; }";
    if (!run_shell(script)) return;
    const std::string printed = child_->dir + "\\port.txt";
    if (!wait_until([&] { return !first_line(printed).empty(); }, std::chrono::seconds(5))) return;
    child_->control = ::CreateFileW(std::filesystem::path(child_->dir + "\\control").c_str(), GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    if (child_->control == INVALID_HANDLE_VALUE) return;
    port_ = "COM" + std::to_string(number);
}

VirtualRadioProcess::~VirtualRadioProcess() {
    if (child_->dir.empty()) return;
    if (child_->control != INVALID_HANDLE_VALUE) control("quit");
    if (!wait_for_exit(std::chrono::seconds(2)) && file_exists(child_->dir + "\\pid"))
        run_shell("kill -9 $(cat '" + child_->unix_dir + "/pid')");
    wait_for_exit(std::chrono::seconds(2));
    // Wine would open the named pipe to delete it, and wait there for a writer: the shell removes it.
    run_shell("rm -rf '" + child_->unix_dir + "'");
}

void VirtualRadioProcess::control(const std::string& line) {
    const std::string text = line + "\n";
    DWORD written = 0;
    ::WriteFile(child_->control, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

bool VirtualRadioProcess::wait_for_exit(std::chrono::milliseconds limit) {
    return wait_until([this] { return file_exists(child_->dir + "\\exited"); }, limit);
}
