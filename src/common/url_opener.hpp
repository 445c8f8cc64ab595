#pragma once
// Opens a web address in the operator's browser. The address reaches the system's opener as one
// argument, never through a shell, so nothing in it can run as a command. Returns at once; a
// failure (no browser installed) is silently ignored.
#include <string>

void open_in_browser(const std::string& url);
