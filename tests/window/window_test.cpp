// The real program in a real window.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/info_text.hpp"
#include "database/station_db.hpp"
#include "program_window.hpp"
#include "support/wait.hpp"
#include "temp_workdir.hpp"

using namespace std::chrono_literals;

TEST(WindowTest, OpensClosesCleanlyAndLeavesItsFiles) {
    ProgramWindow program;
    ASSERT_TRUE(program.wait_for_window());
    EXPECT_EQ(program.title(), "Orvane --Kestrin-- - V14.51.0");
    // The size limits are set just after the window appears: a busy machine may show it first.
    WindowGeometry geometry;
    // The lambda stores each reading in geometry, so the checks below use the very snapshot that
    // ended the wait. A minimum width of 0 counts as not set yet.
    EXPECT_TRUE(wait_until([&] { return (geometry = program.geometry()).min_width != 0; }, 10s));
    EXPECT_EQ(geometry.width, 1200);
    EXPECT_EQ(geometry.height, 800);
    EXPECT_EQ(geometry.min_width, 950);
    EXPECT_EQ(geometry.min_height, 600);
    EXPECT_TRUE(program.screenshot("main.png"));

    program.request_close();
    // Waiting for the exit comes before the file checks, because the settings are written only as
    // the program ends.
    EXPECT_EQ(program.wait_for_exit(), 0);
    EXPECT_EQ(program.error_output(), "");

    EXPECT_EQ(read_bytes(program.workdir() / "info.txt"), kDefaultInfoText);
    ASSERT_TRUE(std::filesystem::exists(program.workdir() / "memories.db"));
    // The exit hook wrote the settings snapshot.
    const auto previous = std::filesystem::current_path();
    // load_settings takes no path, so the test steps into the program's directory and back again;
    // the current directory belongs to the whole test process.
    std::filesystem::current_path(program.workdir());
    const SettingsMap settings = StationDb::load_settings();
    std::filesystem::current_path(previous);
    EXPECT_EQ(settings.size(), 31u);
    EXPECT_EQ(settings.count("frequency") ? settings.at("frequency") : "", "14074000");
}

TEST(WindowTest, WithoutADisplayItFailsWithOneLine) {
    ProgramWindow program(std::string{});
    EXPECT_EQ(program.wait_for_exit(), 1);
    const std::string output = program.error_output();
    // Counts newlines, so a message without a final newline gives 0 and fails just as two lines
    // do.
    EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << output;
    // The failed start must also end before a database is created.
    EXPECT_FALSE(std::filesystem::exists(program.workdir() / "memories.db"));
}
