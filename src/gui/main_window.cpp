#include "gui/main_window.hpp"

#include <GLFW/glfw3.h>
#include <imgui.h>
#include <imgui_impl_glfw.h>
#include <imgui_impl_opengl3.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "app/pump.hpp"
#include "app/radio_app.hpp"
#include "app/web_pages.hpp"
#include "gui/fonts/display_text.hpp"
#include "gui/fonts/font_set.hpp"
#include "gui/frame_pacer.hpp"
#include "gui/input_queue.hpp"
#include "gui/rasterizer_threads.hpp"
#include "gui/render/gl_pixel_texture.hpp"
#include "gui/render/repaint_requests.hpp"
#include "gui/render/retained_renderer.hpp"
#include "gui/widgets/pixel_texture.hpp"
#include "gui/session_end.hpp"
#include "gui/stop_request.hpp"
#include "gui/toolkit_versions.hpp"
#include "gui/view.hpp"
#include "gui/view_state.hpp"
#include "gui/widgets/panel_fonts.hpp"
#include "gui/window_frame_input.hpp"

namespace {

constexpr const char* kWindowTitle = "Orvane --Kestrin-- - V14.51.0";
const ImVec4 kClearColour(0.06f, 0.06f, 0.08f, 1.0f);

std::string g_glfw_error;
std::atomic<bool> g_input_seen{false};
bool g_exposed = false;  // the window lost what it showed
std::atomic<bool> g_wake_pending{false};
KeyQueue g_keys;
ButtonQueue g_buttons;
bool g_button_down[ImGuiMouseButton_COUNT] = {};  // as the interface was last told
WindowFrameInput* g_frame_input = nullptr;

void remember_glfw_error(int, const char* description) { g_glfw_error = description ? description : ""; }

// A background thread's news wakes the loop once until the loop takes it: a burst of readings is
// one wake-up, not one each (every one is a round trip through the X server).
void request_repaint() {
    if (!g_wake_pending.exchange(true)) glfwPostEmptyEvent();
}

// Every kind of input wakes the loop; these run before Dear ImGui's own handlers (which chain).
void note_input() { g_input_seen = true; }
void on_cursor(GLFWwindow*, double x, double y) {
    g_frame_input->pointer_moved(x, y);
    note_input();
}
void on_scroll(GLFWwindow*, double, double) { note_input(); }
void on_key(GLFWwindow*, int, int, int, int) { note_input(); }
void on_char(GLFWwindow*, unsigned int) { note_input(); }
void on_enter(GLFWwindow*, int entered) {
    g_frame_input->pointer_crossed(entered != 0);
    note_input();
}
void on_focus(GLFWwindow*, int) { note_input(); }
void on_refresh(GLFWwindow*) {
    g_exposed = true;
    note_input();
}
void on_window_size(GLFWwindow*, int width, int height) {
    g_frame_input->window_resized(width, height);
    note_input();
}
void on_framebuffer_size(GLFWwindow*, int width, int height) {
    g_frame_input->framebuffer_resized(width, height);
    note_input();
}
// A minimised window gets no key releases: it has let go of the keyboard, whatever the system says.
void on_iconify(GLFWwindow*, int iconified) {
    if (iconified) ImGui::GetIO().AddFocusEvent(false);
    note_input();
}

void install_input_callbacks(GLFWwindow* window) {
    glfwSetCursorPosCallback(window, on_cursor);
    glfwSetScrollCallback(window, on_scroll);
    glfwSetKeyCallback(window, on_key);
    glfwSetCharCallback(window, on_char);
    glfwSetCursorEnterCallback(window, on_enter);
    glfwSetWindowFocusCallback(window, on_focus);
    glfwSetWindowRefreshCallback(window, on_refresh);
    glfwSetWindowSizeCallback(window, on_window_size);
    glfwSetFramebufferSizeCallback(window, on_framebuffer_size);
    glfwSetWindowIconifyCallback(window, on_iconify);
}

// Installed over Dear ImGui's own key handler: keys wait in a queue and reach each frame in order.
// The system's repeats change nothing Dear ImGui keeps (it repeats held keys itself).
void on_key_event(GLFWwindow*, int key, int scancode, int action, int mods) {
    note_input();
    if (action != GLFW_REPEAT) g_keys.push({key, action == GLFW_PRESS, scancode, mods});
}

// Installed over Dear ImGui's own button handler, for the same reason: a second click before the
// next frame would be lost.
void on_button_event(GLFWwindow*, int button, int action, int) {
    note_input();
    const ImVec2 at = g_frame_input->pointer();
    g_buttons.push({button, action == GLFW_PRESS, at.x, at.y});
}

// Input still waiting is input of its own: another frame must take it.
void ask_for_another_frame_if_waiting() {
    if (g_keys.empty() && g_buttons.empty()) return;
    note_input();
    glfwPostEmptyEvent();
}

void hand_keys_to_the_frame(GLFWwindow* window) {
    for (const KeyEvent& e : g_keys.for_next_frame())
        ImGui_ImplGlfw_KeyCallback(window, e.key, e.scancode, e.pressed ? GLFW_PRESS : GLFW_RELEASE, e.mods);
}

// The frame sees the queued changes of the buttons, each where the pointer was when it was made,
// rather than the buttons as they are now. Once nothing waits, the buttons' own state holds again
// (a release the window never heard of does not keep a button down).
void hand_buttons_to_the_frame(GLFWwindow* window) {
    bool changed[ImGuiMouseButton_COUNT] = {};
    for (const ButtonEvent& e : g_buttons.for_next_frame()) {
        if (e.key < 0 || e.key >= ImGuiMouseButton_COUNT) continue;
        toolkit::feed_mouse_pos(ImVec2(e.x, e.y));
        toolkit::feed_mouse_button(e.key, e.pressed);
        g_button_down[e.key] = e.pressed;
        changed[e.key] = true;
    }
    if (!g_buttons.empty()) return;
    for (int b = 0; b < ImGuiMouseButton_COUNT; ++b) {
        const bool down = glfwGetMouseButton(window, b) == GLFW_PRESS;
        if (changed[b] || down == g_button_down[b]) continue;
        g_button_down[b] = down;
        toolkit::feed_mouse_button(b, down);
    }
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

FrameRequest render(GLFWwindow* window, RetainedRenderer& renderer, RadioApp& app, ViewState& view, bool news) {
    hand_keys_to_the_frame(window);
    ImGui_ImplOpenGL3_NewFrame();
    g_frame_input->new_frame();
    hand_buttons_to_the_frame(window);
    ask_for_another_frame_if_waiting();
    ImGui::NewFrame();
    const FrameRequest request = draw_updated_frame(app, view, news);
    ImGui::Render();
    g_frame_input->show_cursor();
    if (std::exchange(g_exposed, false)) renderer.window_exposed();
    forward_repaint_requests(renderer, *ImGui::GetDrawData());
    renderer.draw(*ImGui::GetDrawData());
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

void run_loop(GLFWwindow* window, RetainedRenderer& renderer, RadioApp& app, const StopRequests& stop_requests,
              std::string data_dir) {
    FramePacer pacer;
    ViewState view;
    view.data_dir = std::move(data_dir);
    const auto closing = [&] { return glfwWindowShouldClose(window) || stop_requests.requested(); };
    while (!closing()) {
        wait_for_wake_up(pacer.next_wake_up(FramePacer::Clock::now()));
        if (closing()) break;
        g_wake_pending = false;  // whatever was sent before now is taken below
        const auto now = FramePacer::Clock::now();
        pacer.wake_up(pump(app, now), g_input_seen.exchange(false), now,
                      [&](bool news) { return render(window, renderer, app, view, news); });
        publish_to_web_pages(app, now);
    }
}

// The fonts' atlas, drawn on a thread of its own while the window and its OpenGL context are made:
// each takes a good part of the start, and neither needs the other.
struct Fonts {
    std::unique_ptr<ImFontAtlas> atlas = std::make_unique<ImFontAtlas>();
    FontSet set;
};
std::future<Fonts> start_building_fonts() {
    return std::async(std::launch::async | std::launch::deferred, [] {
        Fonts fonts;
        fonts.set = build_fonts(*fonts.atlas);
        return fonts;
    });
}

}  // namespace

int run_main_window(std::string data_dir) {
    prefer_rasterizing_on_the_calling_thread();  // before any other thread may read the environment
    std::future<Fonts> building_fonts = start_building_fonts();
    glfwSetErrorCallback(remember_glfw_error);
    toolkit::prefer_x11();
    if (!glfwInit()) {
        std::fprintf(stderr, "orvane-kestrin: impossible d'initialiser l'affichage : %s\n", g_glfw_error.c_str());
        return 1;
    }
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
    // The desktop entry's StartupWMClass: docks and task bars match the window to its icon by it.
    glfwWindowHintString(GLFW_X11_CLASS_NAME, "orvane-kestrin");
    glfwWindowHintString(GLFW_X11_INSTANCE_NAME, "orvane-kestrin");
    GLFWwindow* window = glfwCreateWindow(1200, 800, kWindowTitle, nullptr, nullptr);
    if (!window) {
        std::fprintf(stderr, "orvane-kestrin: impossible de créer une fenêtre OpenGL 3 : %s\n", g_glfw_error.c_str());
        glfwTerminate();
        return 1;
    }
    glfwSetWindowSizeLimits(window, 950, 600, GLFW_DONT_CARE, GLFW_DONT_CARE);
    glfwMakeContextCurrent(window);
    glfwSwapInterval(1);
    std::unique_ptr<Presenter> presenter = make_window_presenter(window);
    if (!presenter) {
        std::fprintf(stderr, "orvane-kestrin: OpenGL 3 sans framebuffers hors écran\n");
        glfwDestroyWindow(window);
        glfwTerminate();
        return 1;
    }
    std::optional<WindowFrameInput> frame_input(window);
    g_frame_input = &*frame_input;
    install_input_callbacks(window);

    IMGUI_CHECKVERSION();
    const Fonts fonts = building_fonts.get();
    ImGui::CreateContext(fonts.atlas.get());
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // the application keeps nothing in the toolkit's storage
    set_panel_fonts(fonts.set);
    ImGui_ImplGlfw_InitForOpenGL(window, true);
    glfwSetKeyCallback(window, on_key_event);
    glfwSetMouseButtonCallback(window, on_button_event);
    // The toolkit loads OpenGL's functions from libGL.so.1 at run time; without it nothing can be drawn.
    const bool drawing = ImGui_ImplOpenGL3_Init("#version 130");
    if (!drawing) {
        std::fprintf(stderr, "orvane-kestrin: impossible de charger OpenGL (libGL.so.1)\n");
        presenter.reset();  // its objects go while their context is current
    } else {
        // Once the atlas is in the texture, the font files and the program's own copy of the pixels
        // are only weight.
        ImGui_ImplOpenGL3_CreateDeviceObjects();
        set_pixel_texture_maker(make_gl_pixel_texture);
        io.Fonts->ClearTexData();
        io.Fonts->ClearInputData();
        io.GetClipboardTextFn = get_clipboard;
        io.SetClipboardTextFn = set_clipboard;
        io.ClipboardUserData = window;

        {
            // Ctrl-C or a termination request closes the window like the operator does.
            const StopRequests stop_requests([] { glfwPostEmptyEvent(); });
            AppServices services;
            services.repaint = request_repaint;
            RadioApp app(std::move(services));
            RetainedRenderer renderer(std::move(presenter), kClearColour);
            bool exited = false;
            const auto run_exit = [&] {
                if (std::exchange(exited, true)) return;
                app.on_exit();
                glfwSetWindowShouldClose(window, GLFW_TRUE);
            };
            const SessionEnd session_end(window, run_exit);
            run_loop(window, renderer, app, stop_requests, std::move(data_dir));
            run_exit();
        }
        set_pixel_texture_maker(nullptr);
        ImGui_ImplOpenGL3_Shutdown();
    }
    ImGui_ImplGlfw_Shutdown();
    ImGui::DestroyContext();
    g_frame_input = nullptr;
    frame_input.reset();  // its cursors go before the window system does
    glfwDestroyWindow(window);
    glfwTerminate();
    return drawing ? 0 : 1;
}
