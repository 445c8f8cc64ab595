/*
 * Installs the crash handling before anything else, settles the data directory, then hands over to
 * the main window, whose result becomes the exit code. A bad argument exits with 2, an unusable
 * directory with 1.
 */
#include <cstdio>

#include "comm/crash_release.hpp"
#include "common/data_dir.hpp"
#include "common/file_path.hpp"
#include "gui/main_window.hpp"

int main(int argc, char** argv) {
    install_crash_release();
    const auto asked = data_dir_argument(command_line_arguments(argc, argv));
    if (!asked) {
        std::fprintf(stderr, "%s\n", asked.error().c_str());
        return 2;
    }
    const auto entered = enter_data_dir(asked.value());
    if (!entered) {
        std::fprintf(stderr, "%s\n", entered.error().c_str());
        return 1;
    }
    return run_main_window(utf8_from_path(entered.value().dir));
}
