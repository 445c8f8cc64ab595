// Where the program keeps its data: the command line first, then a store already in the start
// directory, then the per-user directory of an installed program, else the start directory.
#include <gtest/gtest.h>

#include <cstdlib>

#include "common/data_dir.hpp"
#include "temp_workdir.hpp"

namespace {

namespace fs = std::filesystem;

TEST(DataDir, TheRuleTakesTheFirstThatApplies) {
    // Two rows need care: the store row stays in the start directory even though the program is
    // installed, and the last row knows a per-user place but ignores it because the program is not
    // installed.
    const fs::path start = "/home/op", asked = "/srv/radio", per_user = "/home/op/.local/share/orvane-kestrin";
    const struct {
        const char* name;
        // The facts stand in this order: the directory asked for, the start directory, whether a
        // store is already in it, whether the program is installed, and the per-user directory.
        // Swapping the two flags would still compile.
        DataDirFacts facts;
        DataDirChoice choice;
    } cases[] = {
        {"asked, over a store in the start directory", {asked, start, true, true, per_user}, {asked, DataDirSource::asked}},
        {"a store in the start directory, installed", {{}, start, true, true, per_user}, {start, DataDirSource::existing_store}},
        {"installed, nothing in the start directory", {{}, start, false, true, per_user}, {per_user, DataDirSource::per_user}},
        {"installed, the system names no per-user place", {{}, start, false, true, {}}, {start, DataDirSource::start_dir}},
        {"run from a build, nothing there yet", {{}, start, false, false, per_user}, {start, DataDirSource::start_dir}},
    };
    // Down the first four rows each one takes away the fact that decided the row before it, so a
    // rule tried in the wrong order shows up under its case name.
    for (const auto& c : cases) EXPECT_EQ(choose_data_dir(c.facts), c.choice) << c.name;
}

TEST(DataDir, TheCommandLineNamesItOrIsRefused) {
    const struct {
        std::vector<std::string> arguments;
        std::optional<fs::path> asked;
        // No arguments at all is a success that holds no directory, which differs from a refusal.
        // A repeated option is no refusal either: with /a and then /b the last one wins.
        bool refused;
    } cases[] = {
        {{}, {}, false},
        {{"--data-dir", "/srv/radio"}, fs::path("/srv/radio"), false},
        {{"--data-dir=/srv/radio station"}, fs::path("/srv/radio station"), false},
        {{"--data-dir", "/a", "--data-dir", "/b"}, fs::path("/b"), false},
        {{"--data-dir"}, {}, true},
        {{"--data-dir="}, {}, true},
        {{"--data-dir", ""}, {}, true},
        {{"--verbose"}, {}, true},
    };
    for (const auto& c : cases) {
        const auto read = data_dir_argument(c.arguments);
        // The refusal is settled first, since only a successful read has a value to compare; the
        // asked column of a refused row is never looked at.
        ASSERT_EQ(!read, c.refused) << testing::PrintToString(c.arguments);
        if (read) {
            EXPECT_EQ(read.value(), c.asked) << testing::PrintToString(c.arguments);
        }
    }
}

// The program works in the directory asked for; one that does not exist is an error and nothing
// is made (a typing error must not start a second store somewhere).
TEST(DataDir, TheProgramWorksInTheDirectoryAskedFor) {
    TempWorkdir start;
    fs::create_directory(start.path() / "radio");
    const auto entered = enter_data_dir(start.path() / "radio");
    ASSERT_TRUE(entered);
    EXPECT_EQ(entered.value().source, DataDirSource::asked);
    // Entering changes the working directory of the whole process. Equivalence compares the
    // directories themselves, so a temporary path reached through a symbolic link still matches.
    EXPECT_TRUE(fs::equivalent(fs::current_path(), start.path() / "radio"));

    // Going back first gives the failed call a known place to leave untouched; otherwise the last
    // check of this block would find the process still in "radio".
    fs::current_path(start.path());
    EXPECT_FALSE(enter_data_dir(start.path() / "missing"));
    EXPECT_FALSE(fs::exists(start.path() / "missing"));
    EXPECT_TRUE(fs::equivalent(fs::current_path(), start.path()));

    // Run from the build, with a store already here: the start directory, as before.
    write_bytes(start.path() / kStoreFileName, "");
    const auto here = enter_data_dir(std::nullopt);
    ASSERT_TRUE(here);
    EXPECT_EQ(here.value().source, DataDirSource::existing_store);
    EXPECT_FALSE(running_installed()) << "a test binary is not an installed program";
}

#ifndef _WIN32
TEST(DataDir, ThePerUserDirectoryFollowsXdgDataHome) {
    const char* saved_home = std::getenv("HOME");
    const char* saved_data = std::getenv("XDG_DATA_HOME");
    // The texts are copied at once because setenv and unsetenv may invalidate the pointers that
    // getenv returned.
    const std::string home = saved_home ? saved_home : "";
    // Kept as an optional so that a variable that was not set can be told from one that was.
    const std::optional<std::string> data = saved_data ? std::optional<std::string>(saved_data) : std::nullopt;

    ::setenv("HOME", "/home/op", 1);
    ::setenv("XDG_DATA_HOME", "/data/op", 1);
    EXPECT_EQ(per_user_data_dir(), fs::path("/data/op/orvane-kestrin"));
    ::setenv("XDG_DATA_HOME", "relative/ignored", 1);
    // The XDG rules accept absolute paths only, so a relative value counts as unset and the place
    // is built from HOME.
    EXPECT_EQ(per_user_data_dir(), fs::path("/home/op/.local/share/orvane-kestrin"));
    ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(per_user_data_dir(), fs::path("/home/op/.local/share/orvane-kestrin"));
    ::unsetenv("HOME");
    // With neither variable there is no per-user place, the case in which the rule above falls
    // back to the start directory.
    EXPECT_EQ(per_user_data_dir(), std::nullopt);

    ::setenv("HOME", home.c_str(), 1);
    // The variable is unset by now, so if it was missing at the beginning there is nothing to put
    // back.
    if (data) ::setenv("XDG_DATA_HOME", data->c_str(), 1);
}
#endif

}  // namespace
