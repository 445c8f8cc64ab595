#pragma once
// A copy of one Dear ImGui draw list as a frame left it, kept to compare the next frame with,
// with what comparing needs worked out once: each command's scissor box and the triangles in
// draw order.
#include <imgui.h>

#include <vector>

#include "gui/render/pixel_rect.hpp"

struct DrawListCopy {
    struct Triangle {
        int command;
        unsigned first_index;
    };

    std::vector<ImDrawVert> vertices;
    std::vector<ImDrawIdx> indices;
    std::vector<ImDrawCmd> commands;
    std::vector<PixelRect> scissors;  // of each command, within the framebuffer
    std::vector<Triangle> triangles;
    bool has_callback = false;  // a command that draws by itself, anywhere

    // The vertex a corner of triangle `t` uses, as a position in `vertices`.
    unsigned vertex_of(const Triangle& t, unsigned corner) const {
        return commands[t.command].VtxOffset + indices[t.first_index + corner];
    }
};

// Makes `copy` a copy of `list`, reusing the room it has.
void copy_into(DrawListCopy& copy, const ImDrawList& list, const ImDrawData& frame);
// Whether `now` holds exactly the buffers of `kept`.
bool same_list(const DrawListCopy& kept, const ImDrawList& now);
// Whether two commands draw with the same texture and scissor box.
bool same_setting(const DrawListCopy& a, int command_a, const DrawListCopy& b, int command_b);
