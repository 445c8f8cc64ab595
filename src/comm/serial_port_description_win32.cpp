// A COM port's USB description as the device itself reports it (the product string of its USB
// serial bridge, "IC-7300 12345678"), found among the system's port devices. Never opens a port.
#include <windows.h>
#include <initguid.h>
#include <devguid.h>
#include <devpkey.h>
#include <setupapi.h>

#include "comm/serial_port.hpp"
#include "common/wide_text_win32.hpp"

namespace {

// The COM name a port device was given ("COM5").
std::wstring port_name_of(HDEVINFO devices, SP_DEVINFO_DATA& device) {
    HKEY key = ::SetupDiOpenDevRegKey(devices, &device, DICS_FLAG_GLOBAL, 0, DIREG_DEV, KEY_READ);
    if (key == INVALID_HANDLE_VALUE) return {};
    wchar_t name[64] = {};
    DWORD bytes = sizeof name - sizeof(wchar_t);
    DWORD type = 0;
    const LONG read = ::RegQueryValueExW(key, L"PortName", nullptr, &type, reinterpret_cast<BYTE*>(name), &bytes);
    ::RegCloseKey(key);
    return read == ERROR_SUCCESS && type == REG_SZ ? std::wstring(name) : std::wstring();
}

std::wstring reported_description(HDEVINFO devices, SP_DEVINFO_DATA& device) {
    wchar_t text[256] = {};
    DEVPROPTYPE type = 0;
    if (!::SetupDiGetDevicePropertyW(devices, &device, &DEVPKEY_Device_BusReportedDeviceDesc, &type,
                                     reinterpret_cast<BYTE*>(text), sizeof text - sizeof(wchar_t), nullptr, 0) ||
        type != DEVPROP_TYPE_STRING)
        return {};
    return text;
}

}  // namespace

std::string describe_serial_port(const std::string& name) {
    HDEVINFO devices = ::SetupDiGetClassDevsW(&GUID_DEVCLASS_PORTS, nullptr, nullptr, DIGCF_PRESENT);
    if (devices == INVALID_HANDLE_VALUE) return {};
    const std::wstring wanted = wide_from_utf8(name);
    std::string description;
    SP_DEVINFO_DATA device{};
    device.cbSize = sizeof device;
    for (DWORD index = 0; description.empty() && ::SetupDiEnumDeviceInfo(devices, index, &device); ++index)
        if (port_name_of(devices, device) == wanted) description = utf8_from_wide(reported_description(devices, device));
    ::SetupDiDestroyDeviceInfoList(devices);
    return description;
}
