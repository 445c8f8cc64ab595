/*
 * Gives the window tests their command: KESTRIN_PROGRAM alone, without arguments.
 */
#include "program_window.hpp"

std::vector<std::string> program_command() { return {KESTRIN_PROGRAM}; }
