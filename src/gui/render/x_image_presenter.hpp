#pragma once
// With Mesa's software rasterizer the frame is kept in an off-screen framebuffer and its changed
// rectangles are sent to the window as X images. Moving pixels within a framebuffer of the same
// layout as the scratch one is then a memory copy, where within the window's back buffer Mesa
// draws them as a texture; and the back buffer is never touched, so presenting costs one read of
// the rectangle instead of a draw into the back buffer and its read.
#include <memory>

#include "gui/render/presenter.hpp"

struct GLFWwindow;

// Nothing unless the window's pixels are 24-bit colour stored as 32-bit BGRX, which is what a
// read of the frame in OpenGL's BGRA order gives.
std::unique_ptr<Presenter> make_x_image_presenter(GLFWwindow* window);
