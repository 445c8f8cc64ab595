#include "gui/main_window.hpp"

#include <GLFW/glfw3.h>
#include <imgui.h>
#include <imgui_impl_glfw.h>
#include <imgui_impl_opengl3.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>

#include "app/radio_app.hpp"
#include "gui/fonts/display_text.hpp"
#include "gui/fonts/font_set.hpp"
#include "gui/frame_pacer.hpp"
#include "gui/key_queue.hpp"
#include "gui/stop_request.hpp"
#include "gui/view.hpp"
#include "gui/widgets/panel_fonts.hpp"

namespace {

constexpr const char* kWindowTitle = "Orvane --Kestrin-- - V14.51.0";

std::string g_glfw_error;
std::atomic<bool> g_input_seen{false};
KeyQueue g_keys;

void remember_glfw_error(int, const char* description) { g_glfw_error = description ? description : ""; }

// Every kind of input wakes the loop; these run before Dear ImGui's own handlers (which chain).
void note_input() { g_input_seen = true; }
void on_cursor(GLFWwindow*, double, double) { note_input(); }
void on_button(GLFWwindow*, int, int, int) { note_input(); }
void on_scroll(GLFWwindow*, double, double) { note_input(); }
void on_key(GLFWwindow*, int, int, int, int) { note_input(); }
void on_char(GLFWwindow*, unsigned int) { note_input(); }
void on_enter(GLFWwindow*, int) { note_input(); }
void on_focus(GLFWwindow*, int) { note_input(); }
void on_refresh(GLFWwindow*) { note_input(); }
void on_size(GLFWwindow*, int, int) { note_input(); }

void install_input_callbacks(GLFWwindow* window) {
    glfwSetCursorPosCallback(window, on_cursor);
    glfwSetMouseButtonCallback(window, on_button);
    glfwSetScrollCallback(window, on_scroll);
    glfwSetKeyCallback(window, on_key);
    glfwSetCharCallback(window, on_char);
    glfwSetCursorEnterCallback(window, on_enter);
    glfwSetWindowFocusCallback(window, on_focus);
    glfwSetWindowRefreshCallback(window, on_refresh);
    glfwSetFramebufferSizeCallback(window, on_size);
}

// Installed over Dear ImGui's own key handler: keys wait in a queue and reach each frame in order.
// The system's repeats change nothing Dear ImGui keeps (it repeats held keys itself).
void on_key_event(GLFWwindow*, int key, int, int action, int) {
    note_input();
    if (action != GLFW_REPEAT) g_keys.push({key, action == GLFW_PRESS});
}

void hand_keys_to_the_frame(GLFWwindow* window) {
    for (const KeyEvent& e : g_keys.for_next_frame())
        ImGui_ImplGlfw_KeyCallback(window, e.key, 0, e.pressed ? GLFW_PRESS : GLFW_RELEASE, 0);
    // Keys still waiting are input of their own: another frame must take them.
    if (g_keys.empty()) return;
    note_input();
    glfwPostEmptyEvent();
}

// Text crossing the clipboard keeps characters Dear ImGui cannot hold itself.
const char* get_clipboard(void* window) {
    static std::string shown;
    const char* text = glfwGetClipboardString(static_cast<GLFWwindow*>(window));
    shown = to_display(text ? text : "");
    return shown.c_str();
}
void set_clipboard(void* window, const char* text) {
    glfwSetClipboardString(static_cast<GLFWwindow*>(window), from_display(text).c_str());
}

FrameRequest render(GLFWwindow* window, RadioApp& app, bool news) {
    hand_keys_to_the_frame(window);
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplGlfw_NewFrame();
    ImGui::NewFrame();
    const FrameRequest request = draw_updated_frame(app, news);
    ImGui::Render();
    int width = 0, height = 0;
    glfwGetFramebufferSize(window, &width, &height);
    glViewport(0, 0, width, height);
    glClearColor(0.06f, 0.06f, 0.08f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    glfwSwapBuffers(window);
    return request;
}

void wait_for_wake_up(std::optional<FramePacer::Clock::time_point> at) {
    if (!at) {
        glfwWaitEvents();
        return;
    }
    const double wait = std::chrono::duration<double>(*at - FramePacer::Clock::now()).count();
    if (wait > 0.0) glfwWaitEventsTimeout(wait);
    else glfwPollEvents();
}

void run_loop(GLFWwindow* window, RadioApp& app, const StopRequests& stop_requests) {
    FramePacer pacer;
    const auto closing = [&] { return glfwWindowShouldClose(window) || stop_requests.requested(); };
    while (!closing()) {
        wait_for_wake_up(pacer.next_wake_up(FramePacer::Clock::now()));
        if (closing()) break;
        pacer.wake_up(app, g_input_seen.exchange(false), FramePacer::Clock::now(),
                      [&](bool news) { return render(window, app, news); });
    }
}

}  // namespace

int run_main_window() {
    glfwSetErrorCallback(remember_glfw_error);
    if (!glfwInit()) {
        std::fprintf(stderr, "orvane-kestrin: impossible d'initialiser l'affichage : %s\n", g_glfw_error.c_str());
        return 1;
    }
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
    GLFWwindow* window = glfwCreateWindow(1200, 800, kWindowTitle, nullptr, nullptr);
    if (!window) {
        std::fprintf(stderr, "orvane-kestrin: impossible de créer une fenêtre OpenGL 3 : %s\n", g_glfw_error.c_str());
        glfwTerminate();
        return 1;
    }
    glfwSetWindowSizeLimits(window, 950, 600, GLFW_DONT_CARE, GLFW_DONT_CARE);
    glfwMakeContextCurrent(window);
    glfwSwapInterval(1);
    install_input_callbacks(window);

    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // the application keeps nothing in the toolkit's storage
    set_panel_fonts(build_fonts(*io.Fonts));
    ImGui_ImplGlfw_InitForOpenGL(window, true);
    glfwSetKeyCallback(window, on_key_event);
    ImGui_ImplOpenGL3_Init("#version 130");
    io.GetClipboardTextFn = get_clipboard;
    io.SetClipboardTextFn = set_clipboard;
    io.ClipboardUserData = window;

    {
        // Ctrl-C or a termination request closes the window like the operator does.
        const StopRequests stop_requests([] { glfwPostEmptyEvent(); });
        AppServices services;
        services.repaint = [] { glfwPostEmptyEvent(); };
        RadioApp app(std::move(services));
        run_loop(window, app, stop_requests);
        app.on_exit();
    }

    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplGlfw_Shutdown();
    ImGui::DestroyContext();
    glfwDestroyWindow(window);
    glfwTerminate();
    return 0;
}
