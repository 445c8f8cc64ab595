// Serial (COM) ports on Windows: USB adapters such as the transceiver's own, through the
// communications functions of the system.
#include <windows.h>

#include <utility>

#include "comm/serial_port.hpp"
#include "common/wide_text_win32.hpp"

namespace {

Error last_os_error() { return Error{os_error_text(static_cast<int>(::GetLastError()))}; }

// COM10 and above open only through the device namespace; COM1–COM9 open either way. A name that
// already is a device path ("\\.\COM3") stays as it is.
std::wstring device_path(const std::string& name) {
    const std::wstring wide = wide_from_utf8(name);
    return wide.rfind(L"\\\\", 0) == 0 ? wide : L"\\\\.\\" + wide;
}

class WindowsSerialPort final : public SerialPort {
public:
    explicit WindowsSerialPort(HANDLE handle) : handle_(handle) {}
    ~WindowsSerialPort() override { ::CloseHandle(handle_); }
    WindowsSerialPort(const WindowsSerialPort&) = delete;
    WindowsSerialPort& operator=(const WindowsSerialPort&) = delete;

    Status write_all(std::span<const std::uint8_t> bytes) override {
        // The driver takes the whole frame in one call or gives up after the write time-out.
        DWORD written = 0;
        if (!::WriteFile(handle_, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr))
            return last_os_error();
        if (written < bytes.size()) return Error{os_error_text(ERROR_TIMEOUT)};
        return {};
    }

    Result<std::size_t> read_some(std::span<std::uint8_t> into) override {
        DWORD got = 0;
        if (!::ReadFile(handle_, into.data(), static_cast<DWORD>(into.size()), &got, nullptr)) return last_os_error();
        if (got > 0) return std::size_t{got};
        // Nothing came within the time-out, or the device has gone: some drivers answer every read
        // of a removed adapter with nothing rather than an error. Asking for the line's state
        // fails then, and clears any line error (framing, overrun) that would stop the reads.
        DWORD line_errors = 0;
        COMSTAT line_state{};
        if (!::ClearCommError(handle_, &line_errors, &line_state)) return last_os_error();
        return std::size_t{0};
    }

private:
    HANDLE handle_;
};

// 8N1 at `baud`, binary, no flow control of any kind, DTR and RTS held inactive: the transceiver
// reads those two lines as keying and CW inputs.
bool configure_line(HANDLE handle, std::uint32_t baud) {
    DCB line{};
    line.DCBlength = sizeof line;
    if (!::GetCommState(handle, &line)) return false;
    line.BaudRate = baud;
    line.ByteSize = 8;
    line.Parity = NOPARITY;
    line.StopBits = ONESTOPBIT;
    line.fBinary = TRUE;
    line.fParity = FALSE;
    line.fOutxCtsFlow = FALSE;
    line.fOutxDsrFlow = FALSE;
    line.fDtrControl = DTR_CONTROL_DISABLE;
    line.fDsrSensitivity = FALSE;
    line.fTXContinueOnXoff = TRUE;
    line.fOutX = FALSE;
    line.fInX = FALSE;
    line.fErrorChar = FALSE;
    line.fNull = FALSE;
    line.fRtsControl = RTS_CONTROL_DISABLE;
    line.fAbortOnError = FALSE;
    return ::SetCommState(handle, &line) != 0;
}

// A read returns at once with what is waiting, waits up to `timeout` for a first byte when
// nothing is, and a write gives up after `timeout`.
bool set_timeouts(HANDLE handle, std::chrono::milliseconds timeout) {
    const auto ms = static_cast<DWORD>(timeout.count());
    COMMTIMEOUTS timeouts{};
    timeouts.ReadIntervalTimeout = MAXDWORD;
    timeouts.ReadTotalTimeoutMultiplier = MAXDWORD;
    timeouts.ReadTotalTimeoutConstant = ms;
    timeouts.WriteTotalTimeoutMultiplier = 0;
    timeouts.WriteTotalTimeoutConstant = ms;
    return ::SetCommTimeouts(handle, &timeouts) != 0;
}

}  // namespace

std::string os_error_text(int code) {
    wchar_t* buffer = nullptr;
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
        static_cast<DWORD>(code), 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::wstring message(buffer, length);
    ::LocalFree(buffer);
    // The system ends its messages with a line break.
    while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' || message.back() == L' '))
        message.pop_back();
    if (message.empty()) message = L"Unknown error";
    return utf8_from_wide(message) + " (os error " + std::to_string(code) + ")";
}

Result<std::unique_ptr<SerialPort>> open_serial_port(const std::string& name, std::uint32_t baud,
                                                     std::chrono::milliseconds timeout) {
    // No sharing: the port is ours alone until it is closed.
    const HANDLE handle = ::CreateFileW(device_path(name).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                        OPEN_EXISTING, 0, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return last_os_error();
    if (!configure_line(handle, baud) || !set_timeouts(handle, timeout) ||
        !::PurgeComm(handle, PURGE_RXCLEAR | PURGE_TXCLEAR)) {
        Error failure = last_os_error();
        ::CloseHandle(handle);
        return failure;
    }
    return std::unique_ptr<SerialPort>(std::make_unique<WindowsSerialPort>(handle));
}
