#pragma once
// The part of a frame's draw data that can colour pixels inside some rectangles: each command
// clipped to each rectangle it reaches, keeping only the triangles that reach it, in draw order,
// with their own copy of their vertices. A renderer drawing it colours the pixels inside the
// rectangles exactly as drawing the whole frame would, and no pixel outside them, at the cost of
// those triangles only.
#include <imgui.h>

#include <memory>
#include <span>
#include <vector>

#include "gui/render/pixel_rect.hpp"

class ClippedDrawData {
public:
    ClippedDrawData() = default;
    ClippedDrawData(const ClippedDrawData&) = delete;
    ClippedDrawData& operator=(const ClippedDrawData&) = delete;

    // Takes the part of `frame` inside `rects`, which must be disjoint; `frame` must draw in
    // framebuffer pixels (is_pixel_exact). The result stays valid until the next call.
    ImDrawData& clip(const ImDrawData& frame, std::span<const PixelRect> rects);

private:
    struct Piece {
        PixelRect box;                  // a rectangle within the command's scissor box
        std::vector<ImDrawVert> corners;  // three a triangle
    };

    void clip_command(const ImDrawList& from, const ImDrawCmd& command, const PixelRect& scissor,
                      std::span<const PixelRect> rects);
    ImDrawList& list_with_room_for(std::size_t vertices);

    std::vector<Piece> pieces_;
    std::vector<std::unique_ptr<ImDrawList>> lists_;
    std::vector<ImDrawList*> used_;
    ImDrawData data_;
};
