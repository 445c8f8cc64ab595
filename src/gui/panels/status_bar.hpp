#pragma once
#include <string_view>
// A thin bar along the bottom edge showing the general status text. Returns its height.
float draw_status_bar(std::string_view status_text);
