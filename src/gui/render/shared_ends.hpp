#pragma once
// What two versions of a draw list have in common at their start and at their end, found from
// their buffers in bulk rather than triangle by triangle: a frame that changed a few widgets
// leaves nearly all of a list's triangles there.
#include <cstddef>

#include "gui/render/draw_list_copy.hpp"

struct SharedEnds {
    // Triangles equal in both lists (same vertices, texture and scissor box), counted from the
    // start and from the end; they never overlap.
    std::size_t head = 0;
    std::size_t tail = 0;
    // Vertices equal in both lists, counted the same way.
    std::size_t vertex_head = 0;
    std::size_t vertex_tail = 0;
};

SharedEnds shared_ends(const DrawListCopy& before, const DrawListCopy& after);
