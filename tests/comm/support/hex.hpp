#pragma once
// Byte strings written the way they are read off a bus monitor: "FE FE 94 E0 03 FD".
#include <cstdint>
#include <cstdio>
#include <span>
#include <sstream>
#include <string>
#include <vector>

inline std::vector<std::uint8_t> hex_bytes(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::uint8_t> bytes;
    std::string pair;
    while (in >> pair) bytes.push_back(static_cast<std::uint8_t>(std::stoul(pair, nullptr, 16)));
    return bytes;
}

inline std::string hex_text(std::span<const std::uint8_t> bytes) {
    std::string text;
    for (std::uint8_t byte : bytes) {
        char pair[4];
        std::snprintf(pair, sizeof pair, "%02X", byte);
        if (!text.empty()) text += ' ';
        text += pair;
    }
    return text;
}
