// On X11, Mesa's GLX_MESA_copy_sub_buffer copies part of the back buffer to the window. Frames
// are then drawn straight into the back buffer, which, never swapped, keeps the last frame: a
// frame that changed in a few places costs those places only, to draw and to send to the X server.
// With Mesa's software rasterizer the frame is kept off screen instead (x_image_presenter.hpp).
#include <GL/glx.h>

#include <cstring>

#include "gui/render/offscreen_presenter.hpp"
#include "gui/render/x_image_presenter.hpp"

namespace {

using CopySubBuffer = void (*)(Display*, GLXDrawable, int, int, int, int);

class CopySubBufferPresenter : public Presenter {
public:
    explicit CopySubBufferPresenter(CopySubBuffer copy)
        : display_(glXGetCurrentDisplay()), drawable_(glXGetCurrentDrawable()), copy_(copy) {}

    bool bind_frame(int width, int height) override {
        // Nothing else is ever bound: the window's framebuffer is. A new size reallocates it.
        const bool kept = width == width_ && height == height_;
        width_ = width;
        height_ = height;
        return kept;
    }

    void present(std::span<const PixelRect> rects) override {
        for (const PixelRect& rect : rects)
            copy_(display_, drawable_, rect.x0, height_ - rect.y1, rect.x1 - rect.x0, rect.y1 - rect.y0);
    }

private:
    Display* display_;
    GLXDrawable drawable_;
    CopySubBuffer copy_;
    int width_ = 0;
    int height_ = 0;
};

// Mesa's software rasterizers; with them the frame lives in memory either way.
bool software_rendering() {
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return renderer && (std::strstr(renderer, "llvmpipe") || std::strstr(renderer, "softpipe"));
}

}  // namespace

std::unique_ptr<Presenter> make_window_presenter(GLFWwindow* window) {
    if (software_rendering())
        if (auto presenter = make_x_image_presenter(window)) return presenter;
    const auto copy = glfwExtensionSupported("GLX_MESA_copy_sub_buffer")
                          ? reinterpret_cast<CopySubBuffer>(glfwGetProcAddress("glXCopySubBufferMESA"))
                          : nullptr;
    if (copy && glXGetCurrentDrawable()) return std::make_unique<CopySubBufferPresenter>(copy);
    if (const GlApi* gl = gl_api()) return std::make_unique<OffscreenPresenter>(*gl, window);
    return nullptr;
}
