#include "comm/crash_release.hpp"
#include "gui/main_window.hpp"

int main() {
    install_crash_release();
    return run_main_window();
}
