#pragma once
// Pixels the program computes itself (the scope's trace and waterfall) live in textures of the
// window's graphics, written in place. The real window provides them; headless there are none and
// those areas are drawn empty.
#include <imgui.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

class PixelTexture {
public:
    virtual ~PixelTexture() = default;
    virtual ImTextureID id() const = 0;
    virtual int width() const = 0;
    virtual int height() const = 0;
    // Writes `rows` full rows from `first_row` (0 at the top): width() * rows RGBA pixels.
    virtual void write_rows(int first_row, int rows, std::span<const std::uint32_t> rgba) = 0;
};

// What each texture is for. Both are drawn texel for pixel; the waterfall's rows repeat
// downwards, as a ring drawn from any row.
enum class TextureUse { waterfall, trace, count };

using PixelTextureMaker = std::function<std::unique_ptr<PixelTexture>(int width, int height, TextureUse use)>;
// Set by the window once its graphics are up, and unset (the textures freed) before they go.
void set_pixel_texture_maker(PixelTextureMaker maker);
// The texture for `use`, made at the first call and made again, blank, when the size asked for
// changes; nothing without graphics.
PixelTexture* pixel_texture(TextureUse use, int width, int height);

// Pixels whose look changed although the draw data did not (a texture written in place), in the
// window's coordinates: the renderer redraws them with the next frame.
void repaint_area(ImVec2 min, ImVec2 max);
// The same for a picture drawn whole with `texture` into [min, max), one texture row per pixel
// row, whose rows all moved down `rows` and whose top `rows` rows are new: the renderer may move
// the pixels it kept instead of drawing them all again.
void scroll_area(ImVec2 min, ImVec2 max, int rows, ImTextureID texture);
struct RepaintArea {
    ImVec2 min, max;
    int rows_moved = 0;  // 0: drawn again whole
    ImTextureID texture = nullptr;
};
std::vector<RepaintArea> take_repaint_areas();
