#pragma once
// The portable presenter: the frame is kept in an off-screen framebuffer, and presenting copies
// all of it to the back buffer and swaps, whatever changed.
#include "gui/render/offscreen_frame.hpp"
#include "gui/render/presenter.hpp"

class OffscreenPresenter : public Presenter {
public:
    OffscreenPresenter(const GlApi& gl, GLFWwindow* window) : frame_(gl), window_(window) {}

    bool bind_frame(int width, int height) override;
    void present(std::span<const PixelRect> rects) override;

    const OffscreenFrame& frame() const { return frame_; }

private:
    OffscreenFrame frame_;
    GLFWwindow* window_;
};
