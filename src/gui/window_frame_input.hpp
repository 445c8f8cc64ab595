#pragma once
// What Dear ImGui learns from the window at the start of a frame (its size, the pointer, the time
// step) and the cursor shape it asks for, kept from GLFW's callbacks instead of asked of the
// window system every frame: on X11 each such question is a round trip to the server, and the
// toolkit's own GLFW backend asks four of them per frame and sets the cursor again each time.
#include <imgui.h>

struct GLFWwindow;
struct GLFWcursor;

class WindowFrameInput {
public:
    // Reads the window's size and the pointer once, and makes the standard cursors.
    explicit WindowFrameInput(GLFWwindow* window);
    ~WindowFrameInput();
    WindowFrameInput(const WindowFrameInput&) = delete;
    WindowFrameInput& operator=(const WindowFrameInput&) = delete;

    // News from the window's callbacks.
    void window_resized(int width, int height) { window_size_ = ImVec2(float(width), float(height)); }
    void framebuffer_resized(int width, int height) { framebuffer_size_ = ImVec2(float(width), float(height)); }
    void pointer_moved(double x, double y) { pointer_ = ImVec2(float(x), float(y)); }
    void pointer_crossed(bool entered);

    // Where the last motion event put the pointer, in the order of the events.
    ImVec2 pointer() const { return pointer_; }

    // Gives the display size and scale, the time step and the pointer as the toolkit's backend
    // would; the pointer counts while it is over the window, or anywhere while a button holds it
    // (the window system keeps reporting it then). The buttons are the caller's.
    void new_frame();
    // Shows the cursor the frame asked for, only when it changed.
    void show_cursor();

private:
    GLFWwindow* window_;
    GLFWcursor* cursors_[ImGuiMouseCursor_COUNT] = {};
    ImGuiMouseCursor shown_cursor_ = ImGuiMouseCursor_COUNT;  // none set yet
    ImVec2 window_size_;
    ImVec2 framebuffer_size_;
    ImVec2 pointer_;
    bool pointer_inside_ = false;
    double last_time_ = 0.0;
};
