// The POSIX serial port on a pseudo-terminal the test holds the other end of.
#include <gtest/gtest.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include "comm/serial_port.hpp"
#include "support/hex.hpp"
#include "support/pseudo_terminal.hpp"
#include "support/wait.hpp"

namespace {

using namespace std::chrono_literals;

// Gives each test its own line, an open port on the slave side and a wakeup that is not raised
// yet. The line is declared first and so destroyed last, after the port has closed.
class SerialPortTest : public ::testing::Test {
protected:
    // A failed ASSERT here makes the framework skip the test body, so the tests can use the port
    // and the wakeup without checking them.
    void SetUp() override {
        ASSERT_TRUE(line.ok());
        auto opened = open_serial_port(line.slave_path(), 115200, 10ms);
        ASSERT_TRUE(opened.ok()) << opened.error();
        port = std::move(opened).value();
        auto created = Wakeup::create();
        ASSERT_TRUE(created.ok()) << created.error();
        wakeup = std::move(created).value();
    }

    // Reads until `count` bytes have come or a read fails or a second passes.
    Result<std::vector<std::uint8_t>> read_bytes(std::size_t count) {
        // May return fewer bytes than asked when the second runs out, and more when the last read
        // brings extra. Callers therefore compare the content and not just success.
        std::vector<std::uint8_t> got;
        std::uint8_t buffer[256];
        const auto deadline = std::chrono::steady_clock::now() + 1s;
        while (got.size() < count && std::chrono::steady_clock::now() < deadline) {
            auto read = port->read_some(buffer, 10ms, *wakeup);
            // Bytes gathered before the failure are dropped; the caller gets the error alone.
            if (!read) return Error{read.error()};
            // A read that reached its 10 ms limit has a value of 0, adds nothing and lets the loop
            // try again.
            got.insert(got.end(), buffer, buffer + read.value());
        }
        return got;
    }

    PseudoTerminal line;
    std::unique_ptr<SerialPort> port;
    std::shared_ptr<Wakeup> wakeup;
};

TEST_F(SerialPortTest, BytesPassUnchangedBothWays) {
    // Carriage return, XON/XOFF, interrupt and end-of-file characters would all be eaten or
    // translated by a line that is not raw.
    const auto bytes = hex_bytes("FE FE E0 94 0D 0A 11 13 03 04 1A 7F 00 FF FD");
    line.write(bytes);
    auto got = read_bytes(bytes.size());
    ASSERT_TRUE(got.ok()) << got.error();
    EXPECT_EQ(hex_text(got.value()), hex_text(bytes));

    ASSERT_TRUE(port->write_all(bytes).ok());
    std::vector<std::uint8_t> echoed;
    // The master side does not block and may hand over the bytes in pieces, so they are gathered
    // until all have come.
    ASSERT_TRUE(wait_until([&] {
        const auto chunk = line.read_available();
        echoed.insert(echoed.end(), chunk.begin(), chunk.end());
        return echoed.size() >= bytes.size();
    }, 1s));
    EXPECT_EQ(hex_text(echoed), hex_text(bytes));
}

TEST_F(SerialPortTest, ReadWithNothingWaitingGivesUpAfterTheLimit) {
    std::uint8_t buffer[16];
    const auto start = std::chrono::steady_clock::now();
    auto read = port->read_some(buffer, 10ms, *wakeup);
    const auto waited = std::chrono::steady_clock::now() - start;
    ASSERT_TRUE(read.ok()) << read.error();
    EXPECT_EQ(read.value(), 0u);
    // The lower bound catches a read that returns without waiting, the upper one a read that
    // ignores its limit. Running out of time is a success with 0 bytes, not an error.
    EXPECT_GE(waited, 9ms);
    EXPECT_LT(waited, 1s);
}

TEST_F(SerialPortTest, RaisedWakeupEndsTheWaitYetWaitingBytesAreRead) {
    std::uint8_t buffer[16];
    // Raised before the read starts, so the read must notice a wakeup that is already up and not
    // only one that arrives during the wait.
    wakeup->raise();
    const auto start = std::chrono::steady_clock::now();
    auto read = port->read_some(buffer, 10s, *wakeup);
    ASSERT_TRUE(read.ok()) << read.error();
    EXPECT_EQ(read.value(), 0u);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);  // not the ten seconds asked for
    EXPECT_TRUE(wakeup->wait(0ms));  // left raised: taking it is its owner's business

    // The wakeup is still raised here. Bytes that are waiting must be delivered all the same, or a
    // raised wakeup would hide the data for good.
    const auto bytes = hex_bytes("FE FE E0 94 FB FD");
    line.write(bytes);
    auto got = read_bytes(bytes.size());
    ASSERT_TRUE(got.ok()) << got.error();
    EXPECT_EQ(hex_text(got.value()), hex_text(bytes));
}

TEST_F(SerialPortTest, HungUpLineIsAReadErrorWithTheSystemText) {
    line.hang_up();
    std::uint8_t buffer[16];
    // Must be an error and not a value of 0, since 0 already means that nothing came within the
    // limit and a caller would go on polling a dead line.
    auto read = port->read_some(buffer, 10ms, *wakeup);
    ASSERT_FALSE(read.ok());
    EXPECT_EQ(read.error(), "Input/output error (os error 5)");
    EXPECT_FALSE(port->read_some(buffer, 10ms, *wakeup).ok());  // and stays one
}

TEST_F(SerialPortTest, PortIsHeldExclusively) {
    // The fixture's port still holds the same path, so this second opening must be refused.
    auto second = open_serial_port(line.slave_path(), 115200, 10ms);
    EXPECT_FALSE(second.ok());

    port.reset();  // closing releases it
    auto again = open_serial_port(line.slave_path(), 115200, 10ms);
    EXPECT_TRUE(again.ok()) << again.error();
}

TEST(SerialPortOpen, FailuresCarryTheSystemText) {
    auto missing = open_serial_port("/dev/kestrin-no-such-port", 115200, 10ms);
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error(), "No such file or directory (os error 2)");

    // A real terminal, so that the speed is the only thing wrong with the request.
    PseudoTerminal line;
    ASSERT_TRUE(line.ok());
    auto odd_speed = open_serial_port(line.slave_path(), 12345, 10ms);
    ASSERT_FALSE(odd_speed.ok());
    EXPECT_EQ(odd_speed.error(), "Invalid argument (os error 22)");

    // This path exists and can be opened, so the refusal has to come from its not being a
    // terminal. The text is left unchecked.
    auto not_a_terminal = open_serial_port("/dev/null", 115200, 10ms);
    EXPECT_FALSE(not_a_terminal.ok());
}

// An account the device's group does not admit is told the command that lets it in, with the
// device's own group and the account's name. Root opens anything, so as root the attempt is made
// by a child that has become "nobody"; otherwise the device is made unreadable to its owner.
TEST(SerialPortOpen, ARefusedAccountIsToldWhichGroupToJoin) {
    PseudoTerminal line;
    ASSERT_TRUE(line.ok());
    struct stat device {};
    ASSERT_EQ(::stat(line.slave_path().c_str(), &device), 0);
    const group* device_group = ::getgrgid(device.st_gid);
    ASSERT_NE(device_group, nullptr);
    // Copied because getgrgid returns storage that a later group lookup may overwrite. The
    // account's name is copied below for the same reason.
    const std::string group_name = device_group->gr_name;
    const bool as_root = ::geteuid() == 0;
    const passwd* account = as_root ? ::getpwnam("nobody") : ::getpwuid(::geteuid());
    ASSERT_NE(account, nullptr);
    const uid_t account_id = account->pw_uid;
    const std::string account_name = account->pw_name;
    if (!as_root) {
        // With no permission bits left even the owner is refused, which an ordinary user can
        // arrange without changing identity.
        ASSERT_EQ(::chmod(line.slave_path().c_str(), 0), 0);
    }

    int pipe_ends[2];
    ASSERT_EQ(::pipe(pipe_ends), 0);
    // Giving up root cannot be undone, so it happens in a child and the test process keeps its
    // rights. The child reports what it got through the pipe.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(pipe_ends[0]);
        // The order matters: once setuid has given up root, the process may no longer change its
        // groups. Exit code 2 tells the parent that the change of identity failed.
        if (as_root && (::setgroups(0, nullptr) != 0 || ::setgid(account->pw_gid) != 0 || ::setuid(account_id) != 0))
            ::_exit(2);
        const auto opened = open_serial_port(line.slave_path(), 115200, 10ms);
        // An opening that wrongly succeeds also sends a text, so the comparison at the end fails
        // with a readable "opened".
        const std::string text = opened.ok() ? "opened" : opened.error();
        (void)!::write(pipe_ends[1], text.data(), text.size());
        ::_exit(0);
    }
    ::close(pipe_ends[1]);
    std::string text;
    char buffer[512];
    // Ends when the child's exit closes the last write end. The parent has closed its own copy
    // just above, without which this read would wait forever.
    for (ssize_t got; (got = ::read(pipe_ends[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(got));
    ::close(pipe_ends[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child could not become " << account_name;

    // The group's name must appear twice, in the explanation and in the command, and the account
    // is the one that the child ran as.
    EXPECT_EQ(text, "Permission denied (os error 13) : ce compte n'est pas dans le groupe " + group_name +
                        ". Tapez « sudo usermod -aG " + group_name + " " + account_name +
                        " » dans un terminal, puis rouvrez la session.");
}

}  // namespace
