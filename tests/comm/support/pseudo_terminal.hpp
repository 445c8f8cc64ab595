#pragma once
// A pseudo-terminal the test drives itself: it holds the master side and hands out the slave
// path as the "serial port".
#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

class PseudoTerminal {
public:
    PseudoTerminal() {
        master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        char path[128];
        if (master_ >= 0 && grantpt(master_) == 0 && unlockpt(master_) == 0 &&
            ptsname_r(master_, path, sizeof path) == 0) {
            slave_path_ = path;
            fcntl(master_, F_SETFL, O_NONBLOCK);
            // Raw until the port under test configures the line, so nothing is echoed back.
            const int slave = ::open(path, O_RDWR | O_NOCTTY | O_CLOEXEC);
            termios settings{};
            if (slave >= 0 && tcgetattr(slave, &settings) == 0) {
                cfmakeraw(&settings);
                tcsetattr(slave, TCSANOW, &settings);
            }
            if (slave >= 0) ::close(slave);
        }
    }
    ~PseudoTerminal() { hang_up(); }
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    bool ok() const { return !slave_path_.empty(); }
    const std::string& slave_path() const { return slave_path_; }

    void write(const std::vector<std::uint8_t>& bytes) { (void)!::write(master_, bytes.data(), bytes.size()); }
    std::vector<std::uint8_t> read_available() {
        std::vector<std::uint8_t> bytes(4096);
        const ssize_t got = ::read(master_, bytes.data(), bytes.size());
        bytes.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
        return bytes;
    }
    // Closes the master side: the slave side sees the line hang up.
    void hang_up() {
        if (master_ >= 0) ::close(master_);
        master_ = -1;
    }

private:
    int master_ = -1;
    std::string slave_path_;
};
