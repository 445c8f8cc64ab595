// Serial (COM) ports on Windows: USB adapters such as the transceiver's own, through the
// communications functions of the system.
#include <windows.h>

#include <algorithm>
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

// Every transfer is overlapped, so that a wait for the radio's bytes can also end on the worker's
// wake-up. The wait is a read of one byte, kept going from one call to the next until it ends;
// what else has come by then is read at once behind it. (A pending WaitCommEvent would do, but
// Wine cancels it within milliseconds; and Wine ends an overlapped read only once every byte asked
// for has come, whatever the read time-outs say.)
class WindowsSerialPort final : public SerialPort {
public:
    WindowsSerialPort(HANDLE handle, HANDLE read_event, HANDLE write_event) : handle_(handle) {
        reading_.hEvent = read_event;
        writing_.hEvent = write_event;
    }
    ~WindowsSerialPort() override {
        if (first_byte_pending_) {
            // The system writes into reading_ and first_byte_ when the read ends: let it end first.
            DWORD ignored = 0;
            ::CancelIoEx(handle_, &reading_);
            ::GetOverlappedResult(handle_, &reading_, &ignored, TRUE);
        }
        ::CloseHandle(handle_);
        ::CloseHandle(reading_.hEvent);
        ::CloseHandle(writing_.hEvent);
    }
    WindowsSerialPort(const WindowsSerialPort&) = delete;
    WindowsSerialPort& operator=(const WindowsSerialPort&) = delete;

    Status write_all(std::span<const std::uint8_t> bytes) override {
        // The driver takes the whole frame in one call or gives up after the write time-out.
        const BOOL started = ::WriteFile(handle_, bytes.data(), static_cast<DWORD>(bytes.size()), nullptr, &writing_);
        const auto written = finish(started, writing_);
        if (!written) return Error{written.error()};
        if (written.value() < bytes.size()) return Error{os_error_text(ERROR_TIMEOUT)};
        return {};
    }

    Result<std::size_t> read_some(std::span<std::uint8_t> into, std::chrono::milliseconds limit,
                                  const Wakeup& wakeup) override {
        if (!first_byte_pending_) {
            if (!::ReadFile(handle_, &first_byte_, 1, nullptr, &reading_) && ::GetLastError() != ERROR_IO_PENDING)
                return last_os_error();
            first_byte_pending_ = true;
        }
        const HANDLE waits[] = {reading_.hEvent, reinterpret_cast<HANDLE>(wakeup.native_handle())};
        const DWORD woken = ::WaitForMultipleObjects(2, waits, FALSE, static_cast<DWORD>(limit.count()));
        if (woken == WAIT_TIMEOUT || woken == WAIT_OBJECT_0 + 1) return nothing_read();
        if (woken != WAIT_OBJECT_0) return last_os_error();

        first_byte_pending_ = false;
        DWORD got = 0;
        if (!::GetOverlappedResult(handle_, &reading_, &got, FALSE)) return last_os_error();
        if (got == 0) return nothing_read();
        into[0] = first_byte_;
        const auto queued = queued_bytes();
        if (!queued) return Error{queued.error()};
        const auto rest = into.subspan(1, std::min(queued.value(), into.size() - 1));
        if (rest.empty()) return std::size_t{1};
        // Bytes the driver holds already: the read ends at once.
        const BOOL started = ::ReadFile(handle_, rest.data(), static_cast<DWORD>(rest.size()), nullptr, &reading_);
        const auto more = finish(started, reading_);
        if (!more) return Error{more.error()};
        return 1 + more.value();
    }

    std::intptr_t native_handle() const override { return reinterpret_cast<std::intptr_t>(handle_); }

private:
    // Nothing came. Some drivers answer every read of a removed adapter with nothing rather than
    // an error, and a wait for its bytes may never end: asking for the line's state fails then.
    Result<std::size_t> nothing_read() {
        const auto queued = queued_bytes();
        if (!queued) return Error{queued.error()};
        return std::size_t{0};
    }

    // Bytes received and not read yet. Asking clears any line error (framing, overrun) that would
    // stop the reads, and fails once the device has gone.
    Result<std::size_t> queued_bytes() {
        DWORD line_errors = 0;
        COMSTAT line_state{};
        if (!::ClearCommError(handle_, &line_errors, &line_state)) return last_os_error();
        return std::size_t{line_state.cbInQue};
    }

    // Waits for the end of a transfer that `started` began; what it moved.
    Result<std::size_t> finish(BOOL started, OVERLAPPED& request) {
        if (!started && ::GetLastError() != ERROR_IO_PENDING) return last_os_error();
        DWORD moved = 0;
        if (!::GetOverlappedResult(handle_, &request, &moved, TRUE)) return last_os_error();
        return std::size_t{moved};
    }

    HANDLE handle_;
    OVERLAPPED reading_{};
    OVERLAPPED writing_{};
    std::uint8_t first_byte_ = 0;  // the system's while its read is pending
    bool first_byte_pending_ = false;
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

// A read waits for as many bytes as it asks for (the port asks only for what is there, or for one
// byte when it waits), and a write gives up after `timeout`.
bool set_timeouts(HANDLE handle, std::chrono::milliseconds timeout) {
    COMMTIMEOUTS timeouts{};
    timeouts.WriteTotalTimeoutMultiplier = 0;
    timeouts.WriteTotalTimeoutConstant = static_cast<DWORD>(timeout.count());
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
                                        OPEN_EXISTING, FILE_FLAG_OVERLAPPED, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return last_os_error();
    // Manual-reset, as overlapped transfers want them.
    const HANDLE read_event = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    const HANDLE write_event = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (read_event == nullptr || write_event == nullptr || !configure_line(handle, baud) ||
        !set_timeouts(handle, timeout) || !::PurgeComm(handle, PURGE_RXCLEAR | PURGE_TXCLEAR)) {
        Error failure = last_os_error();
        for (const HANDLE opened : {handle, read_event, write_event})
            if (opened != nullptr) ::CloseHandle(opened);
        return failure;
    }
    return std::unique_ptr<SerialPort>(std::make_unique<WindowsSerialPort>(handle, read_event, write_event));
}
