/*
 * Copies changed rectangles from the off-screen frame to an X window: each is read back in bands,
 * flipped to X's row order and sent as an image. The factory first checks that the window's pixel
 * layout matches the bytes read, so put() has no colours to convert. One buffer, pixels_, serves
 * every band.
 */
#include "gui/render/x_image_presenter.hpp"

#define GLFW_EXPOSE_NATIVE_X11
#include <GLFW/glfw3.h>
#include <GLFW/glfw3native.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "gui/render/offscreen_presenter.hpp"

namespace {

constexpr int kBandRows = 64;

class XImagePresenter : public OffscreenPresenter {
public:
    XImagePresenter(const GlApi& gl, GLFWwindow* window, Display* display, Window x_window, Visual* visual, int depth)
        : OffscreenPresenter(gl, window), display_(display), window_(x_window), visual_(visual), depth_(depth),
          gc_(XCreateGC(display, x_window, 0, nullptr)) {}
    // XFreeGC needs the display still open, so the presenter has to be destroyed before GLFW is
    // terminated.
    ~XImagePresenter() override { XFreeGC(display_, gc_); }
    XImagePresenter(const XImagePresenter&) = delete;
    XImagePresenter& operator=(const XImagePresenter&) = delete;

    void present(std::span<const PixelRect> rects) override {
        frame().bind_for_reading();
        // In bands of rows, so the copy in memory stays small whatever the rectangle.
        for (const PixelRect& rect : rects)
            for (int y = rect.y0; y < rect.y1; y += kBandRows)
                put({rect.x0, y, rect.x1, std::min(rect.y1, y + kBandRows)});
        frame().bind_for_drawing();
        // Xlib queues requests; without the flush the images could wait in its buffer until a
        // later call.
        XFlush(display_);
    }

private:
    void put(const PixelRect& rect) {
        const int width = rect.x1 - rect.x0, height = rect.y1 - rect.y0;
        if (width <= 0 || height <= 0) return;
        const std::size_t row = static_cast<std::size_t>(width);
        pixels_.resize(row * static_cast<std::size_t>(height));
        // Rows are width * 4 bytes, already a multiple of 4, so no padding is added and the read
        // fills pixels_ exactly.
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        // The rectangle's bottom edge becomes OpenGL's starting row: in a frame 600 high, rows 10
        // to 74 start at 600 - 74 = 526.
        glReadPixels(rect.x0, frame().height() - rect.y1, width, height, GL_BGRA, GL_UNSIGNED_BYTE, pixels_.data());
        // OpenGL reads the bottom row first; X wants the top one.
        for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom)
            std::swap_ranges(pixels_.begin() + static_cast<std::ptrdiff_t>(row * top),
                             pixels_.begin() + static_cast<std::ptrdiff_t>(row * (top + 1)),
                             pixels_.begin() + static_cast<std::ptrdiff_t>(row * bottom));
        XImage* image = XCreateImage(display_, visual_, static_cast<unsigned>(depth_), ZPixmap, 0,
                                     reinterpret_cast<char*>(pixels_.data()), static_cast<unsigned>(width),
                                     static_cast<unsigned>(height), 32, width * 4);
        if (!image) return;
        // The pixels are copied out during this call, so the next band may overwrite pixels_.
        XPutImage(display_, window_, gc_, image, 0, 0, rect.x0, rect.y0, static_cast<unsigned>(width),
                  static_cast<unsigned>(height));
        image->data = nullptr;  // ours, not Xlib's to free
        XDestroyImage(image);
    }

    Display* display_;
    Window window_;
    Visual* visual_;
    int depth_;
    GC gc_;
    std::vector<std::uint32_t> pixels_;
};

}  // namespace

std::unique_ptr<Presenter> make_x_image_presenter(GLFWwindow* window) {
    const GlApi* gl = gl_api();
    Display* display = glfwGetX11Display();
    const Window x_window = window ? glfwGetX11Window(window) : 0;
    // GLFW gives no X11 display when it runs on another window system, so this presenter is
    // refused there.
    if (!gl || !display || !x_window) return nullptr;
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display, x_window, &attributes) || !attributes.visual) return nullptr;
    // With the least significant byte first, these masks put blue in byte 0, green in byte 1 and
    // red in byte 2, the order in which GL_BGRA writes unsigned bytes.
    const Visual* visual = attributes.visual;
    // Depth 24 only: a 32-bit visual would show the frame's alpha, which Dear ImGui's blending
    // leaves below opaque in places.
    const bool bgrx = attributes.depth == 24 && visual->red_mask == 0xFF0000 &&
                      visual->green_mask == 0xFF00 && visual->blue_mask == 0xFF && ImageByteOrder(display) == LSBFirst;
    if (!bgrx) return nullptr;
    return std::make_unique<XImagePresenter>(*gl, window, display, x_window, attributes.visual, attributes.depth);
}
