#include "gui/render/clipped_draw_data.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#include "gui/render/draw_geometry.hpp"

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
        to.IdxBuffer.push_back(static_cast<ImDrawIdx>(to.VtxBuffer.Size));
        to.VtxBuffer.push_back(corner);
    }
}

// The pixels an axis-aligned rectangle of two triangles fills whole and opaque, if they are one:
// corners on pixel edges, every corner fully opaque. Empty otherwise.
PixelRect opaque_quad(const ImDrawVert* vertices, const ImDrawIdx* indices) {
    float left = vertices[indices[0]].pos.x, right = left, top = vertices[indices[0]].pos.y, bottom = top;
    for (int k = 0; k < 6; ++k) {
        const ImDrawVert& v = vertices[indices[k]];
        if ((v.col & IM_COL32_A_MASK) != IM_COL32_A_MASK) return {};
        left = std::min(left, v.pos.x), right = std::max(right, v.pos.x);
        top = std::min(top, v.pos.y), bottom = std::max(bottom, v.pos.y);
    }
    const auto on_edge = [](float v) { return v == std::floor(v); };
    if (!on_edge(left) || !on_edge(right) || !on_edge(top) || !on_edge(bottom)) return {};
    if (right <= left || bottom <= top) return {};
    // The two triangles must be the halves either side of one diagonal: each sits on three corners
    // (bits: top-left, top-right, bottom-left, bottom-right) and the two leave out opposite ones.
    unsigned missing = 0;
    for (int t = 0; t < 6; t += 3) {
        unsigned corners = 0;
        for (int k = t; k < t + 3; ++k) {
            const ImVec2 p = vertices[indices[k]].pos;
            if ((p.x != left && p.x != right) || (p.y != top && p.y != bottom)) return {};
            corners |= 1u << ((p.x == right ? 1 : 0) + (p.y == bottom ? 2 : 0));
        }
        if (std::popcount(corners) != 3) return {};
        missing |= ~corners & 0xFu;
    }
    if (missing != 0b1001u && missing != 0b0110u) return {};
    return {static_cast<int>(left), static_cast<int>(top), static_cast<int>(right), static_cast<int>(bottom)};
}

}  // namespace

// Finds, for each rectangle, the last opaque picture it lies under; nothing before it shows there.
void ClippedDrawData::find_covers(const ImDrawData& frame, std::span<const PixelRect> rects,
                                  std::span<const ImTextureID> opaque) {
    first_shown_.assign(rects.size(), 0);
    if (opaque.empty()) return;
    const PixelRect bounds = framebuffer_rect(frame);
    std::size_t counted = 0;
    for (int n = 0; n < frame.CmdListsCount; ++n) {
        const ImDrawList& list = *frame.CmdLists[n];
        for (const ImDrawCmd& command : list.CmdBuffer) {
            const std::size_t triangles = command.ElemCount / 3;
            if (!command.UserCallback && std::find(opaque.begin(), opaque.end(), command.TextureId) != opaque.end()) {
                const PixelRect scissor = intersection(scissor_of(command.ClipRect, frame), bounds);
                const ImDrawVert* vertices = list.VtxBuffer.Data + command.VtxOffset;
                const ImDrawIdx* indices = list.IdxBuffer.Data + command.IdxOffset;
                for (std::size_t t = 0; t + 2 <= triangles; ++t) {
                    const PixelRect quad = intersection(opaque_quad(vertices, indices + 3 * t), scissor);
                    if (quad.empty()) continue;
                    for (std::size_t r = 0; r < rects.size(); ++r)
                        if (intersection(quad, rects[r]) == rects[r]) first_shown_[r] = counted + t;
                }
            }
            counted += triangles;
        }
    }
}

ImDrawList& ClippedDrawData::list_with_room_for(std::size_t vertices) {
    if (!used_.empty() && static_cast<std::size_t>(used_.back()->VtxBuffer.Size) + vertices <= kMostVertices)
        return *used_.back();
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
                                   std::span<const PixelRect> rects, std::size_t first_triangle) {
    pieces_.resize(rects.size());
    PixelRect reach{};
    std::size_t reached = 0;
    for (std::size_t r = 0; r < rects.size(); ++r) {
        pieces_[r].corners.clear();
        // Painted over there by an opaque picture drawn after it.
        const bool hidden = first_triangle + command.ElemCount / 3 <= first_shown_[r];
        pieces_[r].box = hidden ? PixelRect{} : intersection(scissor, rects[r]);
        if (pieces_[r].box.empty()) continue;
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
        const std::size_t triangle = first_triangle + i / 3;
        for (std::size_t r = 0; r < pieces_.size(); ++r) {
            Piece& piece = pieces_[r];
            if (triangle < first_shown_[r] || !overlap(box, piece.box)) continue;
            piece.corners.push_back(a);
            piece.corners.push_back(b);
            piece.corners.push_back(c);
        }
    }

    for (const Piece& piece : pieces_)
        for (std::size_t done = 0; done < piece.corners.size();) {
            const std::size_t count = std::min(piece.corners.size() - done, kMostVertices);
            ImDrawList& to = list_with_room_for(count);
            append(to, {piece.corners.data() + done, count}, piece.box, command.TextureId);
            done += count;
        }
}

ImDrawData& ClippedDrawData::clip(const ImDrawData& frame, std::span<const PixelRect> rects,
                                  std::span<const ImTextureID> opaque) {
    used_.clear();
    find_covers(frame, rects, opaque);
    const PixelRect bounds = framebuffer_rect(frame);
    std::size_t counted = 0;
    for (int n = 0; n < frame.CmdListsCount; ++n) {
        const ImDrawList& from = *frame.CmdLists[n];
        for (const ImDrawCmd& command : from.CmdBuffer) {
            clip_command(from, command, intersection(scissor_of(command.ClipRect, frame), bounds), rects, counted);
            counted += command.ElemCount / 3;
        }
    }

    data_.Valid = true;
    data_.CmdLists = used_.data();
    data_.CmdListsCount = static_cast<int>(used_.size());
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
