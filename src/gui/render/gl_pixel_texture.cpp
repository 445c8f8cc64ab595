/*
 * Keeps one OpenGL texture of fixed size behind the PixelTexture interface: the constructor
 * allocates and blackens it, write_rows() replaces rows in place, and the destructor deletes it.
 * Each of these needs the texture's context current.
 */
#include "gui/render/gl_pixel_texture.hpp"

#include "gui/render/gl_api.hpp"  // OpenGL past 1.1: GL_CLAMP_TO_EDGE

#include <cstdint>
#include <vector>

namespace {

class GlPixelTexture final : public PixelTexture {
public:
    GlPixelTexture(int width, int height, TextureUse use) : width_(width), height_(height) {
        glGenTextures(1, &texture_);
        glBindTexture(GL_TEXTURE_2D, texture_);
        // Texels fall on pixels one for one. A ring of rows is drawn with one quad whose texture
        // coordinates start at its top row and repeat downwards.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        // In a ring of 256 rows whose top row is 192, the quad's vertical coordinate runs from
        // 0.75 to 1.75 and wraps at 1.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, use == TextureUse::ring ? GL_REPEAT : GL_CLAMP_TO_EDGE);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        const std::vector<std::uint32_t> black(static_cast<std::size_t>(width) * static_cast<std::size_t>(height),
                                               0xFF000000u);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, black.data());
    }
    ~GlPixelTexture() override { glDeleteTextures(1, &texture_); }

    // The texture name itself travels in the pointer-sized id; it is not an address to follow.
    ImTextureID id() const override { return reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(texture_)); }
    int width() const override { return width_; }
    int height() const override { return height_; }

    // `rgba` must hold width_ * rows pixels and the rows must lie within the texture, as nothing
    // is checked here. The texture stays bound afterwards.
    void write_rows(int first_row, int rows, std::span<const std::uint32_t> rgba) override {
        glBindTexture(GL_TEXTURE_2D, texture_);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, first_row, width_, rows, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    }

private:
    GLuint texture_ = 0;
    int width_;
    int height_;
};

}  // namespace

std::unique_ptr<PixelTexture> make_gl_pixel_texture(int width, int height, TextureUse use) {
    return std::make_unique<GlPixelTexture>(width, height, use);
}
