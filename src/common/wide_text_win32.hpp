#pragma once
// Windows speaks UTF-16 in its wide calls; the program keeps UTF-8. Invalid input converts with
// replacement characters rather than failing.
#include <string>
#include <string_view>

std::wstring wide_from_utf8(std::string_view utf8);
std::string utf8_from_wide(std::wstring_view wide);
