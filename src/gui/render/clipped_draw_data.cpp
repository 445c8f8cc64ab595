/*
 * Rebuilds a frame as new draw lists, limited to a set of rectangles. Each source command has its
 * triangles sorted into one piece per rectangle, and the pieces are appended in command order to
 * the last list in use, or to another once that is full. The pieces and lists are kept between
 * calls to reuse their memory, which is why a result lasts only until the next call.
 */
#include "gui/render/clipped_draw_data.hpp"

#include <algorithm>
#include <limits>

#include "gui/render/draw_geometry.hpp"
#include "gui/toolkit_versions.hpp"

namespace {

// The vertices one list can hold, as whole triangles, with indices 16 bits wide.
constexpr std::size_t kMostVertices = std::numeric_limits<ImDrawIdx>::max() / 3 * 3;

// Appends triangles as a command clipped to `box`; as one draw with the command before when that
// one is clipped and textured alike, as commands of several windows often are.
void append(ImDrawList& to, std::span<const ImDrawVert> corners, const PixelRect& box, ImTextureID texture) {
    const ImVec4 clip = clip_for(box);
    ImDrawCmd* last = to.CmdBuffer.empty() ? nullptr : &to.CmdBuffer.back();
    if (last && last->TextureId == texture && last->ClipRect.x == clip.x && last->ClipRect.y == clip.y &&
        last->ClipRect.z == clip.z && last->ClipRect.w == clip.w) {
        // Extending the last command works because its indices end where the new ones begin in the
        // index buffer.
        last->ElemCount += static_cast<unsigned>(corners.size());
    } else {
        ImDrawCmd command;
        command.ClipRect = clip;
        command.TextureId = texture;
        command.IdxOffset = static_cast<unsigned>(to.IdxBuffer.Size);
        command.ElemCount = static_cast<unsigned>(corners.size());
        to.CmdBuffer.push_back(command);
    }
    for (const ImDrawVert& corner : corners) {
        // Each corner gets its own vertex, so indices simply count up and the command needs no
        // vertex offset.
        to.IdxBuffer.push_back(static_cast<ImDrawIdx>(to.VtxBuffer.Size));
        to.VtxBuffer.push_back(corner);
    }
}

}  // namespace

ImDrawList& ClippedDrawData::list_with_room_for(std::size_t vertices) {
    // Only the last list is tried, which keeps draw order. With 16-bit indices the limit is 65535:
    // a list holding 65532 vertices takes one more triangle, but not two.
    if (!used_.empty() && static_cast<std::size_t>(used_.back()->VtxBuffer.Size) + vertices <= kMostVertices)
        return *used_.back();
    // `lists_` owns every list ever made, and the first used_.size() of them are in use. Growing
    // it moves the owning pointers, not the lists, so the pointers in `used_` stay valid.
    if (lists_.size() == used_.size()) lists_.push_back(std::make_unique<ImDrawList>(nullptr));
    ImDrawList& list = *lists_[used_.size()];
    list.CmdBuffer.resize(0);
    list.IdxBuffer.resize(0);
    list.VtxBuffer.resize(0);
    used_.push_back(&list);
    return list;
}

// Sorts the triangles of `command` into one piece per rectangle they reach, then appends each
// piece clipped to its rectangle.
void ClippedDrawData::clip_command(const ImDrawList& from, const ImDrawCmd& command, const PixelRect& scissor,
                                   std::span<const PixelRect> rects) {
    pieces_.resize(rects.size());
    PixelRect reach{};
    std::size_t reached = 0;
    for (std::size_t r = 0; r < rects.size(); ++r) {
        pieces_[r].corners.clear();
        pieces_[r].box = intersection(scissor, rects[r]);
        if (pieces_[r].box.empty()) continue;
        // The first box is taken as it is, since joining it to the zeroed `reach` could stretch
        // the area to the origin.
        reach = reached++ ? bounding_box(reach, pieces_[r].box) : pieces_[r].box;
    }
    if (reached == 0) return;

    const ImDrawVert* vertices = from.VtxBuffer.Data + command.VtxOffset;
    const ImDrawIdx* indices = from.IdxBuffer.Data + command.IdxOffset;
    for (unsigned i = 0; i + 3 <= command.ElemCount; i += 3) {
        const ImDrawVert &a = vertices[indices[i]], &b = vertices[indices[i + 1]], &c = vertices[indices[i + 2]];
        if (!may_reach(a, b, c, reach)) continue;
        const PixelRect box = triangle_box(a, b, c, reach);
        if (box.empty()) continue;
        // A triangle reaching several rectangles is copied into each of their pieces. As the
        // rectangles are disjoint, no pixel is blended twice.
        for (Piece& piece : pieces_) {
            if (!overlap(box, piece.box)) continue;
            piece.corners.push_back(a);
            piece.corners.push_back(b);
            piece.corners.push_back(c);
        }
    }

    for (const Piece& piece : pieces_)
        for (std::size_t done = 0; done < piece.corners.size();) {
            // Both operands are multiples of three, so a split never cuts a triangle in two.
            const std::size_t count = std::min(piece.corners.size() - done, kMostVertices);
            ImDrawList& to = list_with_room_for(count);
            append(to, {piece.corners.data() + done, count}, piece.box, command.TextureId);
            done += count;
        }
}

ImDrawData& ClippedDrawData::clip(const ImDrawData& frame, std::span<const PixelRect> rects) {
    used_.clear();
    const PixelRect bounds = framebuffer_rect(frame);
    for (int n = 0; n < frame.CmdListsCount; ++n) {
        const ImDrawList& from = *frame.CmdLists[n];
        for (const ImDrawCmd& command : from.CmdBuffer)
            clip_command(from, command, intersection(scissor_of(command.ClipRect, frame), bounds), rects);
    }

    data_.Valid = true;
    toolkit::set_draw_lists(data_, used_);
    data_.TotalVtxCount = data_.TotalIdxCount = 0;
    for (const ImDrawList* list : used_) {
        data_.TotalVtxCount += list->VtxBuffer.Size;
        data_.TotalIdxCount += list->IdxBuffer.Size;
    }
    data_.DisplayPos = frame.DisplayPos;
    data_.DisplaySize = frame.DisplaySize;
    data_.FramebufferScale = frame.FramebufferScale;
    return data_;
}
