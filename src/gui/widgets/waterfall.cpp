/*
 * Keeps the scope's sweeps as coloured rows in a ring texture and draws that ring from its newest
 * row. A draw fits the ring to the width, colours the sweeps the ring has not taken yet, paints
 * the texture and fills what is left below it. Scope and texture share the same row indexes, so a
 * stored row stays put while the newest index moves.
 */
#include "gui/widgets/waterfall.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/scope_state.hpp"

namespace {

constexpr int kRingRows = static_cast<int>(ScopeState::kWaterfallRows);
const ImU32 kEmpty = IM_COL32(10, 12, 18, 255);

// Dark blue through cyan, yellow and red, for points 0 to 160; packed as the texture's RGBA.
std::uint32_t colour(float point) {
    struct Stop {
        float at, r, g, b;
    };
    static constexpr Stop kStops[] = {{0.0f, 0, 0, 30},     {0.25f, 0, 40, 140},  {0.45f, 0, 160, 200},
                                      {0.65f, 240, 230, 40}, {0.85f, 250, 120, 0}, {1.0f, 255, 20, 20}};
    const float t = std::clamp(point / kScopeTop, 0.0f, 1.0f);
    std::size_t i = 1;
    while (i + 1 < std::size(kStops) && kStops[i].at < t) ++i;
    const Stop& a = kStops[i - 1];
    const Stop& b = kStops[i];
    // Point 56 gives t = 0.35, halfway from the stop at 0.25 to the one at 0.45, so f is 0.5 and
    // the colour (0, 100, 170).
    const float f = (t - a.at) / (b.at - a.at);
    const auto mix = [f](float x, float y) { return static_cast<std::uint32_t>(std::lround(x + (y - x) * f)); };
    return mix(a.r, b.r) | (mix(a.g, b.g) << 8) | (mix(a.b, b.b) << 16) | 0xFF000000u;
}

// One row across `into.size()` pixels, the points between pixels interpolated.
void colour_row(std::span<const std::uint8_t> points, std::span<std::uint32_t> into) {
    const float per_pixel = static_cast<float>(points.size()) / static_cast<float>(into.size());
    const float last = static_cast<float>(points.size() - 1);
    for (std::size_t x = 0; x < into.size(); ++x) {
        // Pixel centres map to point centres: with 4 points over 8 pixels, pixel 3 falls at 1.25,
        // between points 1 and 2, while pixel 0 falls at -0.25 and is clamped to 0.
        const float at = std::clamp((static_cast<float>(x) + 0.5f) * per_pixel - 0.5f, 0.0f, last);
        const auto left = static_cast<std::size_t>(at);
        const std::size_t right = std::min(left + 1, points.size() - 1);
        const float share = at - static_cast<float>(left);
        into[x] = colour(static_cast<float>(points[left]) * (1.0f - share) + static_cast<float>(points[right]) * share);
    }
}

}  // namespace

void Waterfall::draw(ImDrawList* draw, ImVec2 min, ImVec2 max, const ScopeState& scope) {
    min = ImVec2(std::floor(min.x), std::floor(min.y));
    const int width = static_cast<int>(max.x - min.x);
    const TextureSlot::Fit fit = ring_.fit(width, kRingRows);
    if (fit == TextureSlot::Fit::none) {
        draw->AddRectFilled(min, max, kEmpty);
        return;
    }
    // A texture just made holds no sweep: counting from 0 makes write_new_rows fill it again from
    // the scope's ring.
    if (fit == TextureSlot::Fit::made) rows_written_ = 0;
    write_new_rows(scope, width);
    const int shown = std::min(static_cast<int>(max.y - min.y), kRingRows);
    ring_.draw(draw, min, shown, static_cast<int>(scope.newest_row()));
    const ImVec2 below(min.x, min.y + static_cast<float>(shown));
    if (below.y < max.y) draw->AddRectFilled(below, ImVec2(min.x + static_cast<float>(width), max.y), kEmpty);
}

// The rows of the sweeps the ring has not taken yet, oldest first, so that the newest ends on top.
void Waterfall::write_new_rows(const ScopeState& scope, int width) {
    // Capped at the ring's length, since the scope holds no more rows than that.
    const std::uint64_t missing =
        std::min<std::uint64_t>(scope.waterfall_rows_written() - rows_written_, ScopeState::kWaterfallRows);
    std::vector<std::uint32_t> rgba(static_cast<std::size_t>(width));
    for (std::uint64_t age = missing; age-- > 0;) {
        // Older rows lie at higher indexes, wrapping at the end; with 3 missing, age runs 2, 1, 0.
        const std::size_t index = (scope.newest_row() + age) % ScopeState::kWaterfallRows;
        colour_row(scope.ring_row(index), rgba);
        ring_.write_row(static_cast<int>(index), rgba);
    }
    rows_written_ = scope.waterfall_rows_written();
}
