// The shell opens the address with the operator's default browser. The address is the one
// argument of the call: no command line is built, so nothing in it can run as a command.
#include "common/url_opener.hpp"

#include <windows.h>
#include <objbase.h>
#include <shellapi.h>

#include <system_error>
#include <thread>

#include "common/wide_text_win32.hpp"

void open_in_browser(const std::string& url) {
    // The shell may take its time (starting the browser, asking the operator): never on the
    // interface thread.
    try {
        std::thread([address = wide_from_utf8(url)] {
            // The shell's handlers may be COM objects, which want a single-threaded apartment.
            const HRESULT com = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
            ::ShellExecuteW(nullptr, L"open", address.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
            if (SUCCEEDED(com)) ::CoUninitialize();
        }).detach();
    } catch (const std::system_error&) {
        // No thread to spare: the page is not opened, nothing else is lost.
    }
}
