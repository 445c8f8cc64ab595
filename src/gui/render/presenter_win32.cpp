// Windows' OpenGL offers no way to present part of a frame: the portable presenter it is.
#include "gui/render/offscreen_presenter.hpp"

std::unique_ptr<Presenter> make_window_presenter(GLFWwindow* window) {
    if (const GlApi* gl = gl_api()) return std::make_unique<OffscreenPresenter>(*gl, window);
    return nullptr;
}
