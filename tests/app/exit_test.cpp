// The exit hook: the radio goes back to receive, the link ends, the settings are written.
#include "app_fixture.hpp"

using ExitTest = AppTest;

TEST_F(ExitTest, ClosingWhileTransmittingQueuesReceiveBeforeStopping) {
    RadioApp app(no_ports());
    attach_link(app);
    const StopFlag flag = app.link.stop_flag;
    app.state.transmitting = true;
    app.on_exit();
    EXPECT_EQ(sent(), (std::vector<LinkCommand>{SetPtt{false}, Disconnect{}}));
    EXPECT_TRUE(flag->raised());
    EXPECT_FALSE(app.link.connected);
    EXPECT_FALSE(app.state.transmitting);  // receive is queued: offline, the window shows receive
}

TEST_F(ExitTest, ChangesSurviveACleanExitOnly) {
    {
        RadioApp app(no_ports());
        app.set_frequency(7'074'000);
        app.state.af_gain = 200;
        app.on_exit();
    }
    {
        RadioApp app(no_ports());
        EXPECT_EQ(app.state.frequency, 7'074'000u);
        EXPECT_EQ(app.state.af_gain, 200);
        app.set_frequency(10'000'000);  // no exit hook: as if the process were killed
    }
    RadioApp app(no_ports());
    EXPECT_EQ(app.state.frequency, 7'074'000u);
}
