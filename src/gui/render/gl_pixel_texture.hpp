#pragma once
// The program's own pixel textures in OpenGL: RGBA, made blank (opaque black).
#include <memory>

#include "gui/widgets/pixel_texture.hpp"

std::unique_ptr<PixelTexture> make_gl_pixel_texture(int width, int height, TextureUse use);
