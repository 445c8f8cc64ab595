/*
 * Counts the rows written between two draws so that draw can choose what to report: a scroll, a
 * full repaint or nothing. A texture must have been fitted before rows are written or drawn.
 */
#include "gui/widgets/ring_texture.hpp"

#include "gui/widgets/repaint_areas.hpp"

TextureSlot::Fit RingTexture::fit(int width, int rows) {
    const TextureSlot::Fit fit = slot_.fit(width, rows);
    if (fit == TextureSlot::Fit::made) blank_ = true, written_ = 0;
    return fit;
}

void RingTexture::write_row(int index, std::span<const std::uint32_t> rgba) {
    slot_.texture().write_rows(index, 1, rgba);
    ++written_;
}

void RingTexture::draw(ImDrawList* draw, ImVec2 min, int shown, int top) {
    const PixelTexture& texture = slot_.texture();
    const ImVec2 end(min.x + static_cast<float>(texture.width()), min.y + static_cast<float>(shown));
    const float rows = static_cast<float>(texture.height());
    const float v = static_cast<float>(top) / rows;
    // The range may run past 1, where the texture repeats: with 200 rows, top 150 and 100 shown,
    // it goes from 0.75 to 1.25.
    draw->AddImage(texture.id(), min, end, ImVec2(0.0f, v), ImVec2(1.0f, v + static_cast<float>(shown) / rows));
    // Scrolling needs old rows still in view, so a new texture, or as many new rows as are shown,
    // is repainted whole.
    if (!blank_ && written_ > 0 && written_ < shown) scroll_area(min, end, written_, texture.id());
    else if (blank_ || written_ > 0) repaint_area(min, end);
    blank_ = false;
    written_ = 0;
}
