// WM_ENDSESSION reaches the window's procedure, which GLFW leaves to the system's default: the
// program would end with the radio still keyed. The procedure is wrapped for as long as this
// object lives; everything else goes on to GLFW's own.
#include "gui/session_end.hpp"

#define GLFW_EXPOSE_NATIVE_WIN32
#include <GLFW/glfw3.h>
#include <GLFW/glfw3native.h>

#include <utility>

namespace {

HWND g_window = nullptr;
WNDPROC g_glfw_procedure = nullptr;
std::function<void()> g_run_exit;

LRESULT CALLBACK session_aware_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    // wparam is FALSE when another program refused the end: the session goes on, and so do we.
    if (message == WM_ENDSESSION && wparam && g_run_exit) {
        const auto run_exit = std::exchange(g_run_exit, nullptr);
        run_exit();
        return 0;
    }
    return ::CallWindowProcW(g_glfw_procedure, window, message, wparam, lparam);
}

}  // namespace

SessionEnd::SessionEnd(GLFWwindow* window, std::function<void()> run_exit) {
    g_window = glfwGetWin32Window(window);
    g_run_exit = std::move(run_exit);
    g_glfw_procedure = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrW(g_window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(session_aware_procedure)));
}

SessionEnd::~SessionEnd() {
    ::SetWindowLongPtrW(g_window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_glfw_procedure));
    g_run_exit = nullptr;
}
