#include "gui/render/offscreen_presenter.hpp"

bool OffscreenPresenter::bind_frame(int width, int height) {
    const bool resized = frame_.resize(width, height);
    frame_.bind_for_drawing();
    return !resized;
}

void OffscreenPresenter::present(std::span<const PixelRect>) {
    // After a swap the back buffer's pixels are undefined: it is filled again, all of it.
    frame_.copy_to_window({0, 0, frame_.width(), frame_.height()});
    glfwSwapBuffers(window_);
}
