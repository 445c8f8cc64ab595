// Port enumeration from the system's serial-comm device map, where every serial driver enters the
// COM names of its ports. Never opens a port.
#include <windows.h>

#include "comm/serial_port.hpp"
#include "common/wide_text_win32.hpp"

std::optional<std::vector<std::string>> enumerate_serial_ports() {
    HKEY map = nullptr;
    // No key at all: no serial driver has a port now.
    const LONG opened = ::RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"HARDWARE\\DEVICEMAP\\SERIALCOMM", 0, KEY_READ, &map);
    if (opened == ERROR_FILE_NOT_FOUND) return std::vector<std::string>{};
    if (opened != ERROR_SUCCESS) return std::nullopt;
    std::vector<std::string> names;
    for (DWORD index = 0;; ++index) {
        wchar_t value_name[256];
        DWORD value_name_length = static_cast<DWORD>(std::size(value_name));
        wchar_t port[256];
        DWORD port_bytes = sizeof port - sizeof(wchar_t);  // room for a terminator the registry may omit
        DWORD type = 0;
        const LONG read = ::RegEnumValueW(map, index, value_name, &value_name_length, nullptr, &type,
                                          reinterpret_cast<BYTE*>(port), &port_bytes);
        if (read == ERROR_NO_MORE_ITEMS) break;
        if (read != ERROR_SUCCESS || type != REG_SZ) continue;
        std::wstring name(port, port_bytes / sizeof(wchar_t));
        while (!name.empty() && name.back() == L'\0') name.pop_back();
        if (!name.empty()) names.push_back(utf8_from_wide(name));
    }
    ::RegCloseKey(map);
    return names;
}
