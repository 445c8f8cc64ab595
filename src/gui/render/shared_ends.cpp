#include "gui/render/shared_ends.hpp"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::size_t kBlock = 64;  // elements compared in one go before looking closer

template <typename T>
bool equal(const T* a, const T* b, std::size_t count) {
    return std::memcmp(a, b, count * sizeof(T)) == 0;
}

// Length of the run both arrays start with.
template <typename T>
std::size_t common_start(const std::vector<T>& a, const std::vector<T>& b) {
    const std::size_t shorter = std::min(a.size(), b.size());
    std::size_t n = 0;
    while (n + kBlock <= shorter && equal(&a[n], &b[n], kBlock)) n += kBlock;
    while (n < shorter && equal(&a[n], &b[n], 1)) ++n;
    return n;
}

// Length of the run both arrays end with, not reaching into their first `skip` elements.
template <typename T>
std::size_t common_end(const std::vector<T>& a, const std::vector<T>& b, std::size_t skip) {
    const std::size_t room = std::min(a.size(), b.size()) - skip;
    std::size_t n = 0;
    while (n + kBlock <= room && equal(&a[a.size() - n - kBlock], &b[b.size() - n - kBlock], kBlock)) n += kBlock;
    while (n < room && equal(&a[a.size() - n - 1], &b[b.size() - n - 1], 1)) ++n;
    return n;
}

// The first position in [from, to) whose index, moved by `offset`, reaches `limit` or past it.
std::size_t first_reaching(const std::vector<ImDrawIdx>& indices, std::size_t from, std::size_t to,
                           std::size_t offset, std::size_t limit) {
    if (offset >= limit) return from;
    const std::size_t threshold = limit - offset;
    std::size_t i = from;
    while (i + kBlock <= to) {
        std::size_t highest = 0;
        for (std::size_t k = 0; k < kBlock; ++k) highest = std::max<std::size_t>(highest, indices[i + k]);
        if (highest >= threshold) break;
        i += kBlock;
    }
    while (i < to && indices[i] < threshold) ++i;
    return i;
}

// Triangles at the start: in commands set alike, at the same index positions, with indices
// equal and pointing into the vertices both lists start with.
std::size_t shared_head(const DrawListCopy& before, const DrawListCopy& after, std::size_t vertex_head) {
    const std::size_t index_head = common_start(before.indices, after.indices);
    const std::size_t commands = std::min(before.commands.size(), after.commands.size());
    std::size_t head = 0;
    for (std::size_t c = 0; c < commands; ++c) {
        const ImDrawCmd& a = before.commands[c];
        const ImDrawCmd& b = after.commands[c];
        const int command = static_cast<int>(c);
        if (!same_setting(before, command, after, command) || a.VtxOffset != b.VtxOffset || a.IdxOffset != b.IdxOffset)
            break;
        const std::size_t end = std::min<std::size_t>({a.IdxOffset + a.ElemCount, b.IdxOffset + b.ElemCount, index_head});
        const std::size_t reached = first_reaching(before.indices, a.IdxOffset, end, a.VtxOffset, vertex_head);
        head += (reached - a.IdxOffset) / 3;
        if (reached < a.IdxOffset + a.ElemCount || a.ElemCount != b.ElemCount) break;
    }
    return head;
}

// Triangles at the end: in commands set alike, at the same distance from their command's end,
// pointing into the vertices both lists end with, at the same distance from the end.
std::size_t shared_tail(const DrawListCopy& before, const DrawListCopy& after, std::size_t vertex_tail) {
    const long shift = static_cast<long>(before.vertices.size()) - static_cast<long>(after.vertices.size());
    const std::size_t first_shared_vertex = before.vertices.size() - vertex_tail;
    const std::size_t commands = std::min(before.commands.size(), after.commands.size());
    std::size_t tail = 0;
    for (std::size_t k = 0; k < commands; ++k) {
        const int ca = static_cast<int>(before.commands.size() - 1 - k);
        const int cb = static_cast<int>(after.commands.size() - 1 - k);
        const ImDrawCmd& a = before.commands[ca];
        const ImDrawCmd& b = after.commands[cb];
        if (!same_setting(before, ca, after, cb) || a.VtxOffset != b.VtxOffset || a.ElemCount % 3 || b.ElemCount % 3)
            break;
        const unsigned shorter = std::min(a.ElemCount, b.ElemCount);
        unsigned matched = 0;  // indices, from the command's end
        while (matched < shorter) {
            const long old_vertex = a.VtxOffset + before.indices[a.IdxOffset + a.ElemCount - 1 - matched];
            const long new_vertex = b.VtxOffset + after.indices[b.IdxOffset + b.ElemCount - 1 - matched];
            if (old_vertex - new_vertex != shift || old_vertex < static_cast<long>(first_shared_vertex)) break;
            ++matched;
        }
        tail += matched / 3;
        if (matched < a.ElemCount || a.ElemCount != b.ElemCount) break;
    }
    return tail;
}

}  // namespace

SharedEnds shared_ends(const DrawListCopy& before, const DrawListCopy& after) {
    SharedEnds ends;
    ends.vertex_head = common_start(before.vertices, after.vertices);
    ends.vertex_tail = common_end(before.vertices, after.vertices, ends.vertex_head);
    ends.head = shared_head(before, after, ends.vertex_head);
    const std::size_t shorter = std::min(before.triangles.size(), after.triangles.size());
    ends.tail = std::min(shared_tail(before, after, ends.vertex_tail), shorter - ends.head);
    return ends;
}
