/*
 * Keeps a copy of a draw list that outlives its frame, and compares it with later ones. copy_into
 * also works out each command's scissor box and a flat table of triangles, so that later code need
 * not derive them again. same_list asks whether a whole list is unchanged, same_setting whether
 * two copied commands draw under the same texture and scissor.
 */
#include "gui/render/draw_list_copy.hpp"

#include <cstring>

#include "gui/render/draw_geometry.hpp"

namespace {

// Compared field by field, so padding bytes in the structure cannot make equal commands differ.
bool same_command(const ImDrawCmd& a, const ImDrawCmd& b) {
    return a.ClipRect.x == b.ClipRect.x && a.ClipRect.y == b.ClipRect.y && a.ClipRect.z == b.ClipRect.z &&
           a.ClipRect.w == b.ClipRect.w && a.TextureId == b.TextureId && a.VtxOffset == b.VtxOffset &&
           a.IdxOffset == b.IdxOffset && a.ElemCount == b.ElemCount && a.UserCallback == b.UserCallback &&
           a.UserCallbackData == b.UserCallbackData;
}

template <typename T>
bool same_bytes(const std::vector<T>& kept, const ImVector<T>& now) {
    // The sizes must match before memcmp reads that many bytes from both; empty buffers skip it,
    // as their pointers may be null.
    return kept.size() == static_cast<std::size_t>(now.Size) &&
           (kept.empty() || std::memcmp(kept.data(), now.Data, kept.size() * sizeof(T)) == 0);
}

}  // namespace

void copy_into(DrawListCopy& copy, const ImDrawList& list, const ImDrawData& frame) {
    copy.vertices.assign(list.VtxBuffer.begin(), list.VtxBuffer.end());
    copy.indices.assign(list.IdxBuffer.begin(), list.IdxBuffer.end());
    copy.commands.assign(list.CmdBuffer.begin(), list.CmdBuffer.end());
    copy.scissors.clear();
    copy.triangles.clear();
    copy.has_callback = false;
    const PixelRect bounds = framebuffer_rect(frame);
    for (std::size_t c = 0; c < copy.commands.size(); ++c) {
        const ImDrawCmd& command = copy.commands[c];
        copy.has_callback = copy.has_callback || command.UserCallback != nullptr;
        copy.scissors.push_back(intersection(scissor_of(command.ClipRect, frame), bounds));
        // Records each triangle's command and the position of its first index: offset 30 with 9
        // elements gives 30, 33 and 36.
        for (unsigned i = 0; i + 3 <= command.ElemCount; i += 3)
            copy.triangles.push_back({static_cast<int>(c), command.IdxOffset + i});
    }
}

bool same_list(const DrawListCopy& kept, const ImDrawList& now) {
    if (kept.commands.size() != static_cast<std::size_t>(now.CmdBuffer.Size)) return false;
    for (std::size_t i = 0; i < kept.commands.size(); ++i)
        if (!same_command(kept.commands[i], now.CmdBuffer[static_cast<int>(i)])) return false;
    return same_bytes(kept.indices, now.IdxBuffer) && same_bytes(kept.vertices, now.VtxBuffer);
}

// Compares pixel scissor boxes, so clip rectangles that differ only by a fraction can still match.
// Both positions must be valid, as they are not checked.
bool same_setting(const DrawListCopy& a, int command_a, const DrawListCopy& b, int command_b) {
    const ImDrawCmd& ca = a.commands[command_a];
    const ImDrawCmd& cb = b.commands[command_b];
    return ca.TextureId == cb.TextureId && a.scissors[command_a] == b.scissors[command_b];
}
