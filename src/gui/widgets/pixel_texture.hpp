#pragma once
// Pixels the program computes itself (the scope's trace and waterfall) live in textures of the
// window's graphics, written in place. The real window provides them; headless there are none and
// those areas are drawn empty.
#include <imgui.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <span>

class PixelTexture {
public:
    virtual ~PixelTexture() = default;
    virtual ImTextureID id() const = 0;
    virtual int width() const = 0;
    virtual int height() const = 0;
    // Writes `rows` full rows from `first_row` (0 at the top): width() * rows RGBA pixels.
    virtual void write_rows(int first_row, int rows, std::span<const std::uint32_t> rgba) = 0;
};

// How a texture is drawn, texel for pixel either way: whole, as a picture, or as a ring of rows
// that repeats downwards so that it can be drawn from any row.
enum class TextureUse { picture, ring };

using PixelTextureMaker = std::function<std::unique_ptr<PixelTexture>(int width, int height, TextureUse use)>;
// Set by the window once its graphics are up, and unset before they go, which frees every texture
// the slots keep: none may outlive the graphics that made it. Process-wide because the widgets
// keeping textures are drawn by code that knows nothing of the window or of its graphics.
void set_pixel_texture_maker(PixelTextureMaker maker);

// Where a widget keeps its texture.
class TextureSlot {
public:
    enum class Fit {
        none,  // no graphics
        made,  // a new texture, blank (opaque black)
        kept,  // the texture of the last fit, as it was written
    };

    explicit TextureSlot(TextureUse use) : use_(use) {}
    ~TextureSlot();
    TextureSlot(const TextureSlot&) = delete;
    TextureSlot& operator=(const TextureSlot&) = delete;

    // A texture of `width` × `height`: the one kept, or a new one in its place when there was
    // none or it had another size.
    Fit fit(int width, int height);
    // The texture, after a fit that found or made one.
    PixelTexture& texture() const { return *texture_; }

private:
    void free();

    TextureUse use_;
    std::unique_ptr<PixelTexture> texture_;
};
