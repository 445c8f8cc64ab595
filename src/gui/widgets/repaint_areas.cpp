/*
 * Collects changed areas in one process-wide list while the frame is built, until the renderer
 * takes them.
 */
#include "gui/widgets/repaint_areas.hpp"

#include <utility>

namespace {
std::vector<RepaintArea> g_repaints;
}  // namespace

void repaint_area(ImVec2 min, ImVec2 max) { g_repaints.push_back({min, max}); }

void scroll_area(ImVec2 min, ImVec2 max, int rows, ImTextureID texture) {
    g_repaints.push_back({min, max, rows, texture});
}

// The exchange leaves an empty list, so each area is handed over once.
std::vector<RepaintArea> take_repaint_areas() { return std::exchange(g_repaints, {}); }
