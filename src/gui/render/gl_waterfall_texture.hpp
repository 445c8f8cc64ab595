#pragma once
// The waterfall texture in OpenGL: RGBA, repeating vertically so that a ring of rows is drawn with
// one quad whose texture coordinates start at the newest row.
#include <memory>

#include "gui/widgets/waterfall_texture.hpp"

std::unique_ptr<WaterfallTexture> make_gl_waterfall_texture(int width, int height);
