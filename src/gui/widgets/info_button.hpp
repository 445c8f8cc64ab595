#pragma once
// The small "ℹ" button that searches the web for a station. True when clicked.
bool info_button(const char* id);
