#include "gui/window_frame_input.hpp"

#include <GLFW/glfw3.h>

#include <cfloat>

#include "gui/toolkit_versions.hpp"

namespace {

bool any_button_down(GLFWwindow* window) {
    // GLFW keeps the buttons' state from its events: no question to the window system.
    for (int button = 0; button < ImGuiMouseButton_COUNT; ++button)
        if (glfwGetMouseButton(window, button) == GLFW_PRESS) return true;
    return false;
}

}  // namespace

WindowFrameInput::WindowFrameInput(GLFWwindow* window) : window_(window), pointer_(-FLT_MAX, -FLT_MAX) {
    int width = 0, height = 0;
    glfwGetWindowSize(window, &width, &height);
    window_resized(width, height);
    glfwGetFramebufferSize(window, &width, &height);
    framebuffer_resized(width, height);
    // Resizing to all sides has no cursor of its own in GLFW 3.3: the arrow stands in, as in the
    // toolkit's backend.
    cursors_[ImGuiMouseCursor_Arrow] = glfwCreateStandardCursor(GLFW_ARROW_CURSOR);
    cursors_[ImGuiMouseCursor_TextInput] = glfwCreateStandardCursor(GLFW_IBEAM_CURSOR);
    cursors_[ImGuiMouseCursor_ResizeNS] = glfwCreateStandardCursor(GLFW_VRESIZE_CURSOR);
    cursors_[ImGuiMouseCursor_ResizeEW] = glfwCreateStandardCursor(GLFW_HRESIZE_CURSOR);
    cursors_[ImGuiMouseCursor_Hand] = glfwCreateStandardCursor(GLFW_HAND_CURSOR);
}

WindowFrameInput::~WindowFrameInput() {
    for (GLFWcursor* cursor : cursors_)
        if (cursor) glfwDestroyCursor(cursor);
}

// The window system sends no motion on entering: the pointer is asked for once, where it came in.
void WindowFrameInput::pointer_crossed(bool entered) {
    pointer_inside_ = entered;
    if (!entered) return;
    double x = 0.0, y = 0.0;
    glfwGetCursorPos(window_, &x, &y);
    pointer_moved(x, y);
}

void WindowFrameInput::new_frame() {
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = window_size_;
    if (window_size_.x > 0.0f && window_size_.y > 0.0f)
        io.DisplayFramebufferScale =
            ImVec2(framebuffer_size_.x / window_size_.x, framebuffer_size_.y / window_size_.y);

    const double now = glfwGetTime();
    io.DeltaTime = last_time_ > 0.0 ? static_cast<float>(now - last_time_) : 1.0f / 60.0f;
    last_time_ = now;

    toolkit::feed_mouse_pos(pointer_inside_ || any_button_down(window_) ? pointer_ : ImVec2(-FLT_MAX, -FLT_MAX));
    toolkit::clear_navigation_inputs();
}

void WindowFrameInput::show_cursor() {
    const ImGuiIO& io = ImGui::GetIO();
    ImGuiMouseCursor wanted = ImGui::GetMouseCursor();
    if (io.MouseDrawCursor) wanted = ImGuiMouseCursor_None;
    if (wanted == shown_cursor_) return;
    shown_cursor_ = wanted;
    if (wanted == ImGuiMouseCursor_None) {
        glfwSetInputMode(window_, GLFW_CURSOR, GLFW_CURSOR_HIDDEN);
        return;
    }
    GLFWcursor* cursor = cursors_[wanted] ? cursors_[wanted] : cursors_[ImGuiMouseCursor_Arrow];
    glfwSetCursor(window_, cursor);
    glfwSetInputMode(window_, GLFW_CURSOR, GLFW_CURSOR_NORMAL);
}
