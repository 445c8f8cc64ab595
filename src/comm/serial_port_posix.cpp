// Serial port on POSIX terminals (USB adapters and pseudo-terminals alike), through termios.
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "comm/port_permission.hpp"
#include "comm/serial_port.hpp"

namespace {

using Clock = std::chrono::steady_clock;

// Call it straight after the failing call: anything run in between may overwrite errno.
Error last_os_error() { return Error{os_error_text(errno)}; }

// Rates outside this table give nothing, which open_serial_port reports as EINVAL before it
// touches the device.
std::optional<speed_t> termios_speed(std::uint32_t baud) {
    switch (baud) {
        case 1200: return B1200;
        case 2400: return B2400;
        case 4800: return B4800;
        case 9600: return B9600;
        case 19200: return B19200;
        case 38400: return B38400;
        case 57600: return B57600;
        case 115200: return B115200;
        case 230400: return B230400;
        case 460800: return B460800;
        case 921600: return B921600;
        default: return std::nullopt;
    }
}

// The group the device belongs to (dialout on Debian) and this account's name, for the advice.
std::string permission_advice_for(const std::string& name) {
    // Stays as the fallback when the device cannot be examined or its group id has no name.
    std::string group = "dialout";
    char buffer[4096];
    struct stat device {};
    struct group group_entry {};
    struct group* found_group = nullptr;
    if (::stat(name.c_str(), &device) == 0 &&
        ::getgrgid_r(device.st_gid, &group_entry, buffer, sizeof buffer, &found_group) == 0 && found_group)
        group = found_group->gr_name;
    std::string user;
    struct passwd user_entry {};
    struct passwd* found_user = nullptr;
    // The buffer can be used again because the group's name has already been copied out of it. The
    // effective user is looked up, since its rights decide whether the open succeeds.
    if (::getpwuid_r(::geteuid(), &user_entry, buffer, sizeof buffer, &found_user) == 0 && found_user)
        user = found_user->pw_name;
    return port_permission_advice(group, user);
}

// Rounded up, so 0.3 ms left gives 1 and poll does not spin on zero waits; once the deadline has
// passed it gives 0, which makes poll check without waiting.
int remaining_ms(Clock::time_point deadline) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

// Owns the descriptor from construction and closes it once, hence no copies.
class PosixSerialPort final : public SerialPort {
public:
    PosixSerialPort(int fd, std::chrono::milliseconds timeout) : fd_(fd), timeout_(timeout) {}
    ~PosixSerialPort() override { ::close(fd_); }
    PosixSerialPort(const PosixSerialPort&) = delete;
    PosixSerialPort& operator=(const PosixSerialPort&) = delete;

    Status write_all(std::span<const std::uint8_t> bytes) override {
        // One deadline for the whole call: a partial write does not extend it.
        const auto deadline = Clock::now() + timeout_;
        while (!bytes.empty()) {
            const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
            if (written > 0) {
                bytes = bytes.subspan(static_cast<std::size_t>(written));
                continue;
            }
            if (written < 0 && errno == EINTR) continue;
            if (written < 0 && errno != EAGAIN) return last_os_error();
            // The output queue is full (the descriptor does not block), so wait for room for the
            // rest. A signal during the wait goes round again with only the time that remains.
            pollfd waiter{fd_, POLLOUT, 0};
            const int ready = ::poll(&waiter, 1, remaining_ms(deadline));
            if (ready == 0) return Error{os_error_text(ETIMEDOUT)};
            if (ready < 0 && errno != EINTR) return last_os_error();
        }
        return {};
    }

    Result<std::size_t> read_some(std::span<std::uint8_t> into, std::chrono::milliseconds limit,
                                  const Wakeup& wakeup) override {
        pollfd waiters[] = {{fd_, POLLIN, 0}, {static_cast<int>(wakeup.native_handle()), POLLIN, 0}};
        const int ready = ::poll(waiters, 2, static_cast<int>(limit.count()));
        // A signal counts as an empty read: the caller gets control back early and works out its
        // next wait afresh.
        if (ready == 0 || (ready < 0 && errno == EINTR)) return std::size_t{0};
        if (ready < 0) return last_os_error();
        // Only the wake-up ended the wait; it is left raised for the caller to take.
        if ((waiters[0].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) == 0) return std::size_t{0};

        // Hang-ups and errors come here as well, so that bytes received before the line went are
        // still delivered and read itself supplies the error.
        const ssize_t got = ::read(fd_, into.data(), into.size());
        if (got > 0) return static_cast<std::size_t>(got);
        if (got < 0 && (errno == EAGAIN || errno == EINTR)) return std::size_t{0};
        if (got < 0) return last_os_error();
        // Readable yet no byte: the line has hung up and reports no error code of its own.
        return Error{os_error_text(EIO)};
    }

    std::intptr_t native_handle() const override { return fd_; }

private:
    int fd_;
    std::chrono::milliseconds timeout_;
};

// Raw 8N1 at `speed`, no flow control, reads that never block in the driver.
bool configure_line(int fd, speed_t speed) {
    termios settings{};
    if (::tcgetattr(fd, &settings) != 0) return false;
    ::cfmakeraw(&settings);
    // The character size is a field of several bits, so it is cleared whole before CS8 is set.
    // CLOCAL then ignores the carrier line, which an adapter may never raise.
    settings.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CSTOPB | CRTSCTS);
    settings.c_cflag |= CS8 | CLOCAL | CREAD;
    settings.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
    // With both at zero a read returns at once, with 0 when nothing is there. So read_some reads
    // only after poll has reported the port, and can take 0 as a hang-up.
    settings.c_cc[VMIN] = 0;
    settings.c_cc[VTIME] = 0;
    if (::cfsetispeed(&settings, speed) != 0 || ::cfsetospeed(&settings, speed) != 0) return false;
    return ::tcsetattr(fd, TCSANOW, &settings) == 0;
}

// The transceiver reads DTR and RTS as keying lines: hold both inactive. Pseudo-terminals have no
// modem lines and refuse the request, which is harmless.
bool clear_modem_lines(int fd) {
    // TIOCMBIC clears just the bits named here and leaves the other modem lines alone.
    int lines = TIOCM_DTR | TIOCM_RTS;
    return ::ioctl(fd, TIOCMBIC, &lines) == 0 || errno == ENOTTY || errno == EINVAL;
}

}  // namespace

std::string os_error_text(int code) {
    return std::string(std::strerror(code)) + " (os error " + std::to_string(code) + ")";
}

Result<std::unique_ptr<SerialPort>> open_serial_port(const std::string& name, std::uint32_t baud,
                                                     std::chrono::milliseconds timeout) {
    const auto speed = termios_speed(baud);
    if (!speed) return Error{os_error_text(EINVAL)};

    // O_NONBLOCK keeps the open from waiting for a carrier and lets write_all and read_some do
    // their own timing. O_NOCTTY keeps the port from becoming the controlling terminal, and
    // O_CLOEXEC keeps it out of programs started later, which would otherwise hold the lock on.
    const int fd = ::open(name.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0 && (errno == EACCES || errno == EPERM)) {
        // Saved first: the user and group lookups behind the advice may change errno.
        const int code = errno;
        return Error{os_error_text(code) + permission_advice_for(name)};
    }
    if (fd < 0) return last_os_error();
    // flock also stops a second opener with root rights, whom TIOCEXCL lets through.
    const bool ready = ::ioctl(fd, TIOCEXCL) == 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
                       configure_line(fd, *speed) && clear_modem_lines(fd);
    // The chain stops at its first failure, so errno still belongs to that step; it is copied
    // before close can replace it.
    if (!ready) {
        const int code = errno;
        ::close(fd);
        return Error{os_error_text(code)};
    }
    return std::unique_ptr<SerialPort>(std::make_unique<PosixSerialPort>(fd, timeout));
}
