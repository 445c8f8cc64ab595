/*
 * Holds a waterfall's rows in one OpenGL texture that starts black and is then overwritten a row
 * at a time, so a new row costs one small upload and the older ones stay where they are. The
 * texture's context must be current for creation, writing and destruction.
 */
#include "gui/render/gl_waterfall_texture.hpp"

#include <GLFW/glfw3.h>

#include <cstdint>
#include <vector>

namespace {

class GlWaterfallTexture final : public WaterfallTexture {
public:
    GlWaterfallTexture(int width, int height) : width_(width) {
        glGenTextures(1, &texture_);
        glBindTexture(GL_TEXTURE_2D, texture_);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
        // Lets a quad that starts at a row in the middle run past the last row and continue at row
        // 0.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        const std::vector<std::uint32_t> black(static_cast<std::size_t>(width) * static_cast<std::size_t>(height),
                                               0xFF000000u);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, black.data());
    }
    ~GlWaterfallTexture() override { glDeleteTextures(1, &texture_); }

    ImTextureID id() const override { return reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(texture_)); }

    // `row` is a position in the texture, not an age, and `rgba` must hold width_ pixels.
    void write_row(int row, std::span<const std::uint32_t> rgba) override {
        glBindTexture(GL_TEXTURE_2D, texture_);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, row, width_, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    }

private:
    GLuint texture_ = 0;
    int width_;
};

}  // namespace

std::unique_ptr<WaterfallTexture> make_gl_waterfall_texture(int width, int height) {
    return std::make_unique<GlWaterfallTexture>(width, height);
}
