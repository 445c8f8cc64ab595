#pragma once
// What a page is told of the radio: named values, each a flag, a whole number, a text or nothing.
// The program keeps what each page was last sent and sends only what differs.
#include <cstdint>
#include <map>
#include <string>
#include <variant>

using WebValue = std::variant<std::monostate, bool, std::int64_t, std::string>;
using WebValues = std::map<std::string, WebValue>;

// The entries of `now` that `sent` lacks or holds with another value.
WebValues changed_values(const WebValues& sent, const WebValues& now);
