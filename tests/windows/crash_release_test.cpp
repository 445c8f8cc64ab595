// A Windows program that crashes while its link has the radio keyed, by an unhandled exception or
// by abort(): receive reaches the radio before the process is gone, and the crash is still the
// process's end.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <string>

#include "support/virtual_radio_process.hpp"
#include "support/wait.hpp"

namespace {

using namespace std::chrono_literals;

const std::string kPttOn = "FE FE 94 E0 1C 00 01 FD";
const std::string kPttOff = "FE FE 94 E0 1C 00 00 FD";

// Runs the crashing program to its end; its exit code, or nothing when it did not end. The build
// names it by its Unix path, which Wine shows on drive Z:.
std::optional<DWORD> run_crash(const std::string& port, const std::string& how) {
    std::string program = "Z:" CRASH_WHILE_KEYED_PATH;
    std::replace(program.begin(), program.end(), '/', '\\');
    const std::string line = "\"" + program + "\" " + port + " " + how;
    std::wstring command(line.begin(), line.end());
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!::CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return std::nullopt;
    ::CloseHandle(process.hThread);
    std::optional<DWORD> code;
    if (::WaitForSingleObject(process.hProcess, 30'000) == WAIT_OBJECT_0) {
        DWORD exit_code = 0;
        if (::GetExitCodeProcess(process.hProcess, &exit_code)) code = exit_code;
    } else {
        ::TerminateProcess(process.hProcess, 1);
    }
    ::CloseHandle(process.hProcess);
    return code;
}

TEST(CrashRelease, ACrashWhileKeyedWritesReceiveBeforeTheProcessIsGone) {
    struct Case {
        const char* how;
        DWORD exit_code;
    };
    const Case cases[] = {{"fault", static_cast<DWORD>(EXCEPTION_ACCESS_VIOLATION)}, {"abort", 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        VirtualRadioProcess radio;
        ASSERT_TRUE(radio.ok());
        const auto code = run_crash(radio.port(), c.how);
        ASSERT_TRUE(code) << "the program did not end";
        EXPECT_EQ(*code, c.exit_code);
        std::vector<std::string> heard;
        EXPECT_TRUE(wait_until([&] {
            heard.clear();
            for (const auto& frame : radio.received_frames()) heard.push_back(frame.bytes);
            const auto on = std::find(heard.begin(), heard.end(), kPttOn);
            return on != heard.end() && std::find(on, heard.end(), kPttOff) != heard.end();
        }, 2s)) << "the radio was left keyed";
    }
}

}  // namespace
