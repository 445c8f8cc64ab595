#pragma once
// Where a frame of Dear ImGui draw data can differ in pixels from the frame before it, found from
// the draw data alone. The triangles of each draw list are paired with those of the same list in
// the frame before, in draw order: the unchanged start, the unchanged end, and one by one in
// between. A pixel that no changed or unpaired triangle can reach is covered by the same
// triangles, in the same order, with the same texture and scissor box, so it keeps its colour.
#include <imgui.h>

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include "gui/render/draw_list_copy.hpp"
#include "gui/render/pixel_rect.hpp"

class FrameDamage {
public:
    // A picture drawn with one texture, in one opaque quad, whose pixels moved down `rows` since
    // the last frame, new rows filling the top (a waterfall).
    struct Scroll {
        PixelRect area;
        int rows = 0;
        ImTextureID texture = nullptr;
        bool operator==(const Scroll&) const = default;
    };

    static constexpr std::size_t kMostRectangles = 8;
    // Each rectangle costs a draw and a present of its own, about what drawing this many more
    // pixels costs: neighbours closer than that are drawn as one.
    static constexpr long kPixelsWorthARectangle = 2048;

    // Disjoint rectangles of the framebuffer outside of which `frame` colours every pixel as the
    // last frame given did: none when it looks the same; the whole framebuffer for the first
    // frame, after forget(), after a change of size, and for frames it cannot take apart.
    // Remembers `frame` for the next call.
    std::vector<PixelRect> next(const ImDrawData& frame);

    // The next frame counts as entirely new.
    void forget() { known_ = false; }
    // Pixels whose look changes although the draw data does not (a texture written in place):
    // the next frame counts them as changed.
    void repaint(const PixelRect& rect) { repaints_.push_back(rect); }
    // The next frame's picture `scroll.area` scrolled: if the last frame drew it at the same place
    // and nothing is drawn over it, the frame counts only its new rows as changed, and take_scroll()
    // tells the pixels to move first; otherwise all of it counts as changed.
    // Scrolls asked for again before the next frame add up.
    void scroll(const Scroll& scroll);
    // After next(): the pixels to move before drawing the rectangles it gave.
    std::optional<Scroll> take_scroll() { return std::exchange(scroll_, std::nullopt); }

private:
    // Where the frame is drawn: a frame on another canvas is new all over.
    struct Canvas {
        ImVec2 position, size, scale;
        bool same_as(const Canvas& other) const;
    };

    std::vector<DrawListCopy> lists_;  // the last frame's
    DrawListCopy spare_;               // room for the next changed list
    Canvas canvas_{};
    bool known_ = false;
    std::vector<PixelRect> repaints_;
    std::optional<Scroll> asked_scroll_;
    std::optional<Scroll> scroll_;
    // Where the last frame drew the texture that scrolls, once a scroll was asked for.
    ImTextureID picture_texture_ = nullptr;
    PixelRect picture_box_{};
};
