#include "gui/render/frame_damage.hpp"

#include <algorithm>
#include <cstring>

#include "gui/render/draw_geometry.hpp"
#include "gui/render/shared_ends.hpp"
#include "gui/render/tile_mask.hpp"

namespace {

bool same_point(const ImVec2& a, const ImVec2& b) { return a.x == b.x && a.y == b.y; }

// Whether two vertices, one of each list, are equal: at once for those in the runs both lists
// start or end with.
class VertexMatch {
public:
    VertexMatch(const DrawListCopy& before, const DrawListCopy& after, const SharedEnds& ends)
        : before_(before.vertices),
          after_(after.vertices),
          head_(ends.vertex_head),
          tail_start_(before.vertices.size() - ends.vertex_tail),
          shift_(static_cast<long>(before.vertices.size()) - static_cast<long>(after.vertices.size())) {}

    bool same(unsigned old_index, unsigned new_index) const {
        if (old_index == new_index && old_index < head_) return true;
        if (static_cast<long>(old_index) - static_cast<long>(new_index) == shift_ && old_index >= tail_start_)
            return true;
        return std::memcmp(&before_[old_index], &after_[new_index], sizeof(ImDrawVert)) == 0;
    }

private:
    const std::vector<ImDrawVert>& before_;
    const std::vector<ImDrawVert>& after_;
    std::size_t head_;
    std::size_t tail_start_;
    long shift_;
};

void mark(const DrawListCopy& list, const DrawListCopy::Triangle& t, TileMask& mask) {
    const PixelRect& scissor = list.scissors[t.command];
    if (scissor.empty()) return;
    const auto corner = [&](unsigned c) -> const ImDrawVert& { return list.vertices[list.vertex_of(t, c)]; };
    mask.mark(triangle_box(corner(0), corner(1), corner(2), scissor));
}

// Marks the pixels of every triangle of either list that has no equal partner in the other.
void mark_changes(const DrawListCopy& before, const DrawListCopy& after, TileMask& mask) {
    const SharedEnds ends = shared_ends(before, after);
    const VertexMatch vertices(before, after, ends);
    const auto same = [&](const DrawListCopy::Triangle& a, const DrawListCopy::Triangle& b) {
        if (!same_setting(before, a.command, after, b.command)) return false;
        for (unsigned corner = 0; corner < 3; ++corner)
            if (!vertices.same(before.vertex_of(a, corner), after.vertex_of(b, corner))) return false;
        return true;
    };
    const std::size_t old_middle = before.triangles.size() - ends.head - ends.tail;
    const std::size_t new_middle = after.triangles.size() - ends.head - ends.tail;
    for (std::size_t k = ends.head; k < ends.head + std::max(old_middle, new_middle); ++k) {
        const bool in_old = k - ends.head < old_middle, in_new = k - ends.head < new_middle;
        if (in_old && in_new && same(before.triangles[k], after.triangles[k])) continue;
        if (in_old) mark(before, before.triangles[k], mask);
        if (in_new) mark(after, after.triangles[k], mask);
    }
}

}  // namespace

bool FrameDamage::Canvas::same_as(const Canvas& other) const {
    return same_point(position, other.position) && same_point(size, other.size) && same_point(scale, other.scale);
}

std::vector<PixelRect> FrameDamage::next(const ImDrawData& frame) {
    const PixelRect all = framebuffer_rect(frame);
    const Canvas canvas{frame.DisplayPos, frame.DisplaySize, frame.FramebufferScale};
    const bool comparable = known_ && canvas.same_as(canvas_);
    const bool exact = is_pixel_exact(frame);
    TileMask mask(all.x1, all.y1);
    bool changed = false;
    const auto mark_between = [&](const DrawListCopy& before, const DrawListCopy& after) {
        changed = true;
        if (!comparable) return;
        if (!exact || before.has_callback || after.has_callback) mask.mark(all);
        else mark_changes(before, after, mask);
    };

    // Lists the frame before did not have are compared with empty ones, and so are those it had
    // that this frame has not. On a new canvas every list is copied again, as its scissor boxes
    // depend on the canvas.
    const std::size_t count = static_cast<std::size_t>(std::max(frame.CmdListsCount, 0));
    if (lists_.size() < count) lists_.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        if (comparable && same_list(lists_[i], *frame.CmdLists[i])) continue;
        copy_into(spare_, *frame.CmdLists[i], frame);
        mark_between(lists_[i], spare_);
        std::swap(lists_[i], spare_);
    }
    const DrawListCopy none;
    for (std::size_t i = count; i < lists_.size(); ++i) mark_between(lists_[i], none);
    for (const PixelRect& rect : repaints_) {
        const PixelRect inside = intersection(rect, all);
        if (inside.empty()) continue;
        mask.mark(inside);
        changed = true;
    }
    repaints_.clear();
    lists_.resize(count);
    canvas_ = canvas;
    known_ = true;

    if (!comparable) return all.empty() ? std::vector<PixelRect>{} : std::vector<PixelRect>{all};
    if (!changed) return {};
    return mask.rectangles(kMostRectangles, kPixelsWorthARectangle);
}
