/*
 * Compares a frame's draw lists with copies of the last frame's and returns the rectangles to draw
 * again. next() marks on a TileMask the boxes of triangles without an equal partner, adds the
 * repaints asked for and turns the mask into rectangles. A scroll asked for beforehand takes a
 * side path: marking skips the picture's own triangles and notes other changes over its area, then
 * a search of the new lists decides whether its pixels can move or the whole area is drawn again.
 */
#include "gui/render/frame_damage.hpp"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <span>

#include "gui/render/draw_geometry.hpp"
#include "gui/render/shared_ends.hpp"
#include "gui/render/tile_mask.hpp"

namespace {

bool same_point(const ImVec2& a, const ImVec2& b) { return a.x == b.x && a.y == b.y; }

// Whether two vertices, one of each list, are equal: at once for those in the runs both lists
// start or end with.
class VertexMatch {
public:
    // The shared tail sits at different positions in lists of different lengths: with 100 vertices
    // before and 104 after, shift_ is -4 and old vertex 97 pairs with new 101. The vectors are
    // held by reference, so both copies must outlive this object.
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

// The pixels a triangle's corners span, rounded outwards.
PixelRect corner_box(const DrawListCopy& list, const DrawListCopy::Triangle& t) {
    float left = FLT_MAX, top = FLT_MAX, right = -FLT_MAX, bottom = -FLT_MAX;
    for (unsigned c = 0; c < 3; ++c) {
        const ImVec2 p = list.vertices[list.vertex_of(t, c)].pos;
        left = std::min(left, p.x), top = std::min(top, p.y), right = std::max(right, p.x), bottom = std::max(bottom, p.y);
    }
    // Converting a float beyond the range of int is undefined, so far-off corners are clamped
    // first.
    const auto edge = [](float v) { return static_cast<int>(std::clamp(v, -1e6f, 1e6f)); };
    return {edge(std::floor(left)), edge(std::floor(top)), edge(std::ceil(right)), edge(std::ceil(bottom))};
}

bool contains(const PixelRect& outer, const PixelRect& inner) { return intersection(outer, inner) == inner; }

// A triangle of the scrolling picture, whole within its area.
bool in_picture(const DrawListCopy& list, const DrawListCopy::Triangle& t, const FrameDamage::Scroll& scroll) {
    // The scissor box must cover the whole area too: a clipped picture would lack some of the rows
    // to be moved.
    return list.commands[t.command].TextureId == scroll.texture && contains(scroll.area, corner_box(list, t)) &&
           contains(list.scissors[t.command], scroll.area);
}

// What marking learns about a picture asked to scroll: whether anything else changed over it.
struct ScrollWatch {
    const FrameDamage::Scroll& scroll;
    bool spoiled = false;
};

void mark(const DrawListCopy& list, const DrawListCopy::Triangle& t, TileMask& mask, ScrollWatch* watch) {
    const PixelRect& scissor = list.scissors[t.command];
    if (scissor.empty()) return;
    if (watch && in_picture(list, t, watch->scroll)) return;  // moved, not drawn again
    const auto corner = [&](unsigned c) -> const ImDrawVert& { return list.vertices[list.vertex_of(t, c)]; };
    const PixelRect box = triangle_box(corner(0), corner(1), corner(2), scissor);
    // Runs for old and new triangles alike: something that vanished from over the picture is still
    // in the kept pixels and would be moved along with them.
    if (watch && overlap(box, watch->scroll.area)) watch->spoiled = true;
    mask.mark(box);
}

// Marks the pixels of every triangle of either list that has no equal partner in the other.
void mark_changes(const DrawListCopy& before, const DrawListCopy& after, TileMask& mask, ScrollWatch* watch) {
    const SharedEnds ends = shared_ends(before, after);
    const VertexMatch vertices(before, after, ends);
    const auto same = [&](const DrawListCopy::Triangle& a, const DrawListCopy::Triangle& b) {
        if (!same_setting(before, a.command, after, b.command)) return false;
        for (unsigned corner = 0; corner < 3; ++corner)
            if (!vertices.same(before.vertex_of(a, corner), after.vertex_of(b, corner))) return false;
        return true;
    };
    // The shared head and tail may not overlap, or these unsigned differences would wrap. With 10
    // triangles before, 12 after, a head of 3 and a tail of 4, the middles hold 3 and 5: k = 3 to
    // 5 compares pairs, while 6 and 7 exist only in the new list.
    const std::size_t old_middle = before.triangles.size() - ends.head - ends.tail;
    const std::size_t new_middle = after.triangles.size() - ends.head - ends.tail;
    for (std::size_t k = ends.head; k < ends.head + std::max(old_middle, new_middle); ++k) {
        const bool in_old = k - ends.head < old_middle, in_new = k - ends.head < new_middle;
        if (in_old && in_new && same(before.triangles[k], after.triangles[k])) continue;
        // An unequal pair marks both places: the old one to remove what was there, the new one to
        // show what is.
        if (in_old) mark(before, before.triangles[k], mask, watch);
        if (in_new) mark(after, after.triangles[k], mask, watch);
    }
}

// Where `lists` draw `texture`, and whether anything drawn after it, in any list, reaches `area`.
struct PictureSearch {
    PixelRect box{};
    bool found = false;
    bool covered = false;
};

// Walks the lists in draw order, so whatever comes before the picture's first triangle lies under
// it and does not count as covering. The box joins all the picture's triangles, unclipped by their
// scissor boxes.
PictureSearch find_picture(std::span<const DrawListCopy> lists, ImTextureID texture, const PixelRect& area) {
    PictureSearch search;
    for (const DrawListCopy& list : lists) {
        for (std::size_t c = 0; c < list.commands.size(); ++c) {
            const ImDrawCmd& command = list.commands[c];
            const bool picture = command.TextureId == texture;
            // Most commands neither draw the picture nor come after it over its area.
            if (!picture && (!search.found || search.covered || !overlap(list.scissors[c], area))) continue;
            for (unsigned i = 0; i + 3 <= command.ElemCount; i += 3) {
                const DrawListCopy::Triangle t{static_cast<int>(c), command.IdxOffset + i};
                if (picture) {
                    const PixelRect box = corner_box(list, t);
                    search.box = search.found ? bounding_box(search.box, box) : box;
                    search.found = true;
                } else {
                    const auto corner = [&](unsigned k) -> const ImDrawVert& { return list.vertices[list.vertex_of(t, k)]; };
                    search.covered = search.covered ||
                                     overlap(triangle_box(corner(0), corner(1), corner(2), list.scissors[c]), area);
                }
            }
        }
    }
    return search;
}

}  // namespace

bool FrameDamage::Canvas::same_as(const Canvas& other) const {
    return same_point(position, other.position) && same_point(size, other.size) && same_point(scale, other.scale);
}

void FrameDamage::scroll(const Scroll& scroll) {
    // Steps of 2 and 3 rows add up to 5. Only one scroll is kept per frame: one for another area
    // or texture replaces it, and the earlier area is repainted whole.
    if (asked_scroll_ && asked_scroll_->area == scroll.area && asked_scroll_->texture == scroll.texture) {
        asked_scroll_->rows += scroll.rows;
        return;
    }
    if (asked_scroll_) repaint(asked_scroll_->area);
    asked_scroll_ = scroll;
}

std::vector<PixelRect> FrameDamage::next(const ImDrawData& frame) {
    const PixelRect all = framebuffer_rect(frame);
    const Canvas canvas{frame.DisplayPos, frame.DisplaySize, frame.FramebufferScale};
    const bool comparable = known_ && canvas.same_as(canvas_);
    const bool exact = is_pixel_exact(frame);
    TileMask mask(all.x1, all.y1);
    bool changed = false;
    // Taken out so that the scroll applies to this frame alone. `watch` refers to the value in
    // `asked`, which must therefore outlive it.
    const std::optional<Scroll> asked = std::exchange(asked_scroll_, std::nullopt);
    std::optional<ScrollWatch> watch;
    if (asked) watch.emplace(ScrollWatch{*asked});
    const auto mark_between = [&](const DrawListCopy& before, const DrawListCopy& after) {
        changed = true;
        if (!comparable) return;
        // What a callback draws cannot be told from triangles, so the whole framebuffer is marked.
        if (!exact || before.has_callback || after.has_callback) mask.mark(all);
        else mark_changes(before, after, mask, watch ? &*watch : nullptr);
    };

    // Lists the frame before did not have are compared with empty ones, and so are those it had
    // that this frame has not. On a new canvas every list is copied again, as its scissor boxes
    // depend on the canvas.
    const std::size_t count = static_cast<std::size_t>(std::max(frame.CmdListsCount, 0));
    // Only grows here: lists beyond `count` are still needed below, to mark what they drew, and
    // are dropped at the end.
    if (lists_.size() < count) lists_.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        if (comparable && same_list(lists_[i], *frame.CmdLists[i])) continue;
        copy_into(spare_, *frame.CmdLists[i], frame);
        // Marking needs the old copy, so it comes before the swap, which then leaves that copy's
        // storage in spare_ for the next changed list.
        mark_between(lists_[i], spare_);
        std::swap(lists_[i], spare_);
    }
    const DrawListCopy none;
    for (std::size_t i = count; i < lists_.size(); ++i) mark_between(lists_[i], none);
    if (asked) {
        // Moved only if it was drawn at the same place before, now, whole, and under nothing.
        const PictureSearch now = find_picture(std::span(lists_).first(count), asked->texture, asked->area);
        // By now lists_ holds the new frame, while picture_box_ still tells where the last one
        // drew the picture. A texture other than the one followed so far has no such place, so its
        // first scroll repaints the whole area. A move by the full height or more would keep no
        // row.
        const bool movable = comparable && exact && !watch->spoiled && contains(all, asked->area) &&
                             picture_texture_ == asked->texture && picture_box_ == asked->area && now.found &&
                             now.box == asked->area && !now.covered && asked->rows > 0 &&
                             asked->rows < asked->area.y1 - asked->area.y0;
        PixelRect fresh = asked->area;
        if (movable) {
            // For a picture in rows [10, 110) moved by 3, only rows [10, 13) are marked here.
            fresh.y1 = fresh.y0 + asked->rows;
            scroll_ = asked;
        }
        repaints_.push_back(fresh);
        picture_texture_ = asked->texture;
        picture_box_ = now.box;
    } else if (picture_texture_) {
        // Followed in frames without a scroll too, so that a later scroll is checked against the
        // frame just before it.
        picture_box_ = find_picture(std::span(lists_).first(count), picture_texture_, {}).box;
    }
    for (const PixelRect& rect : repaints_) {
        const PixelRect inside = intersection(rect, all);
        if (inside.empty()) continue;
        mask.mark(inside);
        // Needed when the draw data is identical: the early return below would otherwise drop
        // these marks.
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
