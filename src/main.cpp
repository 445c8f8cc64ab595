#include "gui/main_window.hpp"

int main() { return run_main_window(); }
