/*
 * Carries changed pixels to the texture and on to the renderer. The calls go fit, update, draw:
 * fit notes when the texture is new, update uploads rows and collects the changed boxes, and draw
 * reports those boxes for repainting and adds the image. A texture must exist before update or
 * draw, as both use it unchecked.
 */
#include "gui/widgets/picture_texture.hpp"

#include <algorithm>

#include "gui/widgets/repaint_areas.hpp"

TextureSlot::Fit PictureTexture::fit(int width, int height) {
    const TextureSlot::Fit fit = slot_.fit(width, height);
    if (fit == TextureSlot::Fit::made) blank_ = true;
    return fit;
}

void PictureTexture::update(std::span<const std::uint32_t> picture, std::span<const PixelBox> changed) {
    PixelTexture& texture = slot_.texture();
    const PixelBox whole{0, 0, texture.width(), texture.height()};
    // A new texture holds nothing of the earlier picture, so the caller's boxes are replaced by
    // one covering everything.
    if (blank_) changed = std::span(&whole, 1);
    blank_ = false;
    if (changed.empty()) return;
    // Rows go up whole: one upload from the first changed row to the last.
    int first = texture.height(), last = 0;
    // Boxes over rows 10 to 12 and 40 to 45 upload rows 10 to 44 in one call, 35 rows including
    // the unchanged ones between.
    for (const PixelBox& box : changed) {
        first = std::min(first, box.y0), last = std::max(last, box.y1);
        // Boxes pile up over several updates, so none is lost when an update is not followed by a
        // draw.
        changed_.push_back(box);
    }
    const auto width = static_cast<std::size_t>(texture.width());
    texture.write_rows(first, last - first,
                       picture.subspan(static_cast<std::size_t>(first) * width,
                                       static_cast<std::size_t>(last - first) * width));
}

void PictureTexture::draw(ImDrawList* draw, ImVec2 min) {
    const PixelTexture& texture = slot_.texture();
    for (const PixelBox& box : changed_)
        repaint_area(ImVec2(min.x + static_cast<float>(box.x0), min.y + static_cast<float>(box.y0)),
                     ImVec2(min.x + static_cast<float>(box.x1), min.y + static_cast<float>(box.y1)));
    changed_.clear();
    draw->AddImage(texture.id(), min,
                   ImVec2(min.x + static_cast<float>(texture.width()), min.y + static_cast<float>(texture.height())));
}
