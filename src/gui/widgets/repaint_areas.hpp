#pragma once
// Pixels whose look changed although the draw data did not (a texture written in place), in the
// window's coordinates: the renderer draws them again with the next frame. The textures that were
// written report them as they are drawn, while the frame is built; the renderer takes them once
// it is. Process-wide, as the textures' drawing code knows nothing of the renderer.
#include <imgui.h>

#include <vector>

void repaint_area(ImVec2 min, ImVec2 max);
// The same for a picture drawn whole with `texture` into [min, max), one texture row per pixel
// row, whose rows all moved down `rows` and whose top `rows` rows are new: the renderer may move
// the pixels it kept instead of drawing them all again.
void scroll_area(ImVec2 min, ImVec2 max, int rows, ImTextureID texture);

struct RepaintArea {
    ImVec2 min, max;
    int rows_moved = 0;  // 0: drawn again whole
    ImTextureID texture = nullptr;
};
std::vector<RepaintArea> take_repaint_areas();
