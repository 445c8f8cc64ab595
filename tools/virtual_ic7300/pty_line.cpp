/*
 * Opens a pseudo-terminal pair and passes raw bytes through its master side. Opening hands out an
 * object that owns both descriptors, or closes what it had acquired and prints the system's
 * reason. A descriptor of -1 means closed or moved away; reading, writing and hanging up test for
 * it, so they do nothing on a dead line.
 */
#include "pty_line.hpp"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace vradio {

namespace {

bool make_raw(int fd) {
    termios settings{};
    if (tcgetattr(fd, &settings) != 0) return false;
    cfmakeraw(&settings);
    return tcsetattr(fd, TCSANOW, &settings) == 0;
}

void report(const char* what) { std::fprintf(stderr, "virtual-ic7300: %s: %s\n", what, std::strerror(errno)); }

}  // namespace

std::optional<PtyLine> PtyLine::open() {
    const int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0) {
        report("posix_openpt");
        return std::nullopt;
    }
    char path[128];
    int slave = -1;
    // The slave is opened only once grantpt and unlockpt have succeeded; a failure on the way
    // leaves slave at -1 for the check below.
    if (grantpt(master) == 0 && unlockpt(master) == 0 && ptsname_r(master, path, sizeof path) == 0) {
        slave = ::open(path, O_RDWR | O_NOCTTY | O_CLOEXEC);
    }
    // Raw from the start: no echo of what the radio sends before a controller configures the line.
    if (slave < 0 || !make_raw(slave) || fcntl(master, F_SETFL, O_NONBLOCK) != 0) {
        // Reported before the closes, which may overwrite errno.
        report("pseudo-terminal");
        if (slave >= 0) ::close(slave);
        ::close(master);
        return std::nullopt;
    }
    return PtyLine(master, slave, path);
}

PtyLine::PtyLine(int master, int held_slave, std::string slave_path)
    : master_(master), held_slave_(held_slave), slave_path_(std::move(slave_path)) {}

PtyLine::PtyLine(PtyLine&& other) noexcept
    : master_(other.master_), held_slave_(other.held_slave_), slave_path_(std::move(other.slave_path_)) {
    // Keeps the moved-from object's destructor from closing descriptors that now belong here.
    other.master_ = other.held_slave_ = -1;
}

PtyLine::~PtyLine() { hang_up(); }

std::span<const std::uint8_t> PtyLine::read_available() {
    if (master_ < 0) return {};
    // The result points into buffer_, so the next call overwrites it; more than 1024 waiting bytes
    // take several calls.
    const ssize_t got = ::read(master_, buffer_, sizeof buffer_);
    return got > 0 ? std::span<const std::uint8_t>(buffer_, static_cast<std::size_t>(got))
                   : std::span<const std::uint8_t>();
}

void PtyLine::write(std::span<const std::uint8_t> bytes) {
    while (master_ >= 0 && !bytes.empty()) {
        const ssize_t written = ::write(master_, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        // The master is non-blocking, so a full line ends up here with EAGAIN.
        if (written <= 0) return;
        bytes = bytes.subspan(static_cast<std::size_t>(written));
    }
}

void PtyLine::hang_up() {
    if (held_slave_ >= 0) ::close(held_slave_);
    if (master_ >= 0) ::close(master_);
    master_ = held_slave_ = -1;
}

}  // namespace vradio
