// Clicks made while the window is busy (a long frame, a slow disk) each count, each where it was
// made, however many arrive before the next frame.
#include <gtest/gtest.h>

#include <csignal>

#include "operator.hpp"

namespace {

constexpr Point kAttenuator{425, 192};  // a point of "ATT 20dB" that shows its lit colour
constexpr Rgb kAttenuatorOn{233, 30, 99};
constexpr Point kLock{325, 528};  // a point of "LOCK" that shows its lit colour
constexpr Rgb kLockOn{255, 145, 0};

}  // namespace

TEST(QuickClicksTest, ClicksMadeBeforeTheNextFrameAllCount) {
    ProgramWindow program;
    ASSERT_TRUE(opens(program));
    // Stopped, the program reads nothing: both clicks reach it together when it goes on.
    program.send_signal(SIGSTOP);
    program.click(kAttenuator.x, kAttenuator.y);
    program.click(kLock.x, kLock.y);
    program.move_pointer(screen::kOutside.x, screen::kOutside.y);
    program.send_signal(SIGCONT);

    EXPECT_TRUE(shows(program, kLock, kLockOn));
    EXPECT_TRUE(shows(program, kAttenuator, kAttenuatorOn));
    program.request_close();
    EXPECT_EQ(program.wait_for_exit(), 0);
    const SettingsMap settings = settings_in(program.workdir());
    EXPECT_EQ(settings.at("attenuator"), "1");
    EXPECT_EQ(settings.at("tx_lock"), "1");
}
