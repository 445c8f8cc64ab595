// The wake-up on its own: raised it stays raised until taken, from whichever thread it came.
#include <gtest/gtest.h>

#include <thread>

#include "comm/wakeup.hpp"

namespace {

using namespace std::chrono_literals;

std::shared_ptr<Wakeup> make_wakeup() {
    auto created = Wakeup::create();
    EXPECT_TRUE(created.ok()) << created.error();
    return created.ok() ? std::move(created).value() : nullptr;
}

TEST(Wakeup, StaysRaisedUntilTakenHoweverOftenRaised) {
    const auto wakeup = make_wakeup();
    ASSERT_TRUE(wakeup);
    EXPECT_FALSE(wakeup->wait(1ms));

    wakeup->raise();
    wakeup->raise();
    EXPECT_TRUE(wakeup->wait(0ms));
    EXPECT_TRUE(wakeup->wait(0ms));  // waiting leaves it raised

    wakeup->take();
    EXPECT_FALSE(wakeup->wait(0ms));
    wakeup->take();  // taking a lowered one changes nothing
    EXPECT_FALSE(wakeup->wait(0ms));
}

TEST(Wakeup, RaiseOnAnotherThreadEndsAWait) {
    const auto wakeup = make_wakeup();
    ASSERT_TRUE(wakeup);
    std::thread raiser([&] { wakeup->raise(); });
    EXPECT_TRUE(wakeup->wait(10s));  // false only once the ten seconds have passed
    raiser.join();
}

}  // namespace
