#pragma once
// The scope's waterfall: the sweeps one row of pixels each, newest on top, coloured from dark blue
// for the noise floor through cyan and yellow to red for the strongest signals. Each sweep is
// coloured once, into a ring of rows that the window draws from the newest: a new sweep costs one
// row, and the rows drawn before only move down.
#include <imgui.h>

#include <cstdint>

#include "gui/widgets/ring_texture.hpp"

class ScopeState;

class Waterfall {
public:
    // Draws as many of `scope`'s sweeps as [min, max) has rows of pixels, at most the ring's.
    void draw(ImDrawList* draw, ImVec2 min, ImVec2 max, const ScopeState& scope);

private:
    void write_new_rows(const ScopeState& scope, int width);

    RingTexture ring_;
    std::uint64_t rows_written_ = 0;  // the scope's rows ever written, when the ring last took them
};
