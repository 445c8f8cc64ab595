#pragma once
// Where frames are drawn, kept from one frame to the next, and how they reach the window. Each
// platform makes the cheapest presenter it has (one file per platform); all of them can fall back
// on the portable one (offscreen_presenter.hpp).
#include <memory>
#include <span>

#include "gui/render/pixel_rect.hpp"

struct GLFWwindow;

class Presenter {
public:
    virtual ~Presenter() = default;
    // Binds for drawing the framebuffer that keeps the last frame, made `width` x `height`;
    // false when what it kept is lost (the first frame, a new size).
    virtual bool bind_frame(int width, int height) = 0;
    // Shows `rects` of the frame drawn; the rest of the window keeps what it showed.
    virtual void present(std::span<const PixelRect> rects) = 0;
};

// The best presenter this platform offers for `window`, whose OpenGL context is current; nothing
// when the context cannot keep a frame at all.
std::unique_ptr<Presenter> make_window_presenter(GLFWwindow* window);
