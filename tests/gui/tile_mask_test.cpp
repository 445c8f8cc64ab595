// Damaged pixels become a few disjoint rectangles that cover them all.
#include <gtest/gtest.h>

#include "gui/render/tile_mask.hpp"

namespace {

constexpr int kWidth = 1200, kHeight = 800;

// The right and lower edges are outside a rectangle, so two that touch do not share a pixel.
bool covered(const std::vector<PixelRect>& rects, int x, int y) {
    for (const PixelRect& r : rects)
        if (x >= r.x0 && x < r.x1 && y >= r.y0 && y < r.y1) return true;
    return false;
}

struct MaskCase {
    const char* name;
    // May overlap each other or reach beyond the frame; only the part inside the frame has to be
    // covered.
    std::vector<PixelRect> marked;
    // The most rectangles the mask may return. With fewer than the separate spots, it has to join
    // some and cover unmarked pixels too.
    std::size_t limit;
};

class TileMaskTest : public ::testing::TestWithParam<MaskCase> {};

}  // namespace

TEST_P(TileMaskTest, RectanglesAreDisjointCoverEveryMarkedPixelAndStayWithinTheLimit) {
    const MaskCase& c = GetParam();
    TileMask mask(kWidth, kHeight);
    for (const PixelRect& r : c.marked) mask.mark(r);
    const std::vector<PixelRect> rects = mask.rectangles(c.limit);

    EXPECT_LE(rects.size(), c.limit);
    for (std::size_t i = 0; i < rects.size(); ++i) {
        EXPECT_FALSE(rects[i].empty());
        // Cutting a rectangle to the frame leaves it unchanged only if it was inside already.
        EXPECT_EQ(intersection(rects[i], {0, 0, kWidth, kHeight}), rects[i]) << "rectangle " << i << " leaves the frame";
        for (std::size_t j = i + 1; j < rects.size(); ++j) EXPECT_FALSE(overlap(rects[i], rects[j])) << i << " and " << j;
    }
    for (const PixelRect& r : c.marked) {
        const PixelRect inside = intersection(r, {0, 0, kWidth, kHeight});
        // Looks at each marked pixel in turn, and stops at the first one missing so that a failure
        // does not print thousands of lines.
        for (int y = inside.y0; y < inside.y1; ++y)
            for (int x = inside.x0; x < inside.x1; ++x) ASSERT_TRUE(covered(rects, x, y)) << x << "," << y;
    }
}

// Each case strains a different rule: marks over tile borders, marks cut by the frame, and shapes
// with more parts than the limit. The case with limit 1 must span both of its far corners, and the
// ten scattered spots must fit in four rectangles.
INSTANTIATE_TEST_SUITE_P(
    Shapes, TileMaskTest,
    ::testing::Values(MaskCase{"one_spot", {{100, 100, 103, 101}}, 8},
                      MaskCase{"across_tile_edges", {{30, 30, 70, 34}}, 8},
                      MaskCase{"over_the_frame_edge", {{1190, 790, 1300, 900}}, 8},
                      MaskCase{"an_l_shape", {{0, 0, 200, 20}, {0, 0, 20, 300}}, 8},
                      MaskCase{"two_far_apart_in_one", {{10, 10, 20, 20}, {1100, 700, 1150, 750}}, 1},
                      MaskCase{"scattered_over_the_limit",
                               {{0, 0, 5, 5}, {100, 40, 110, 45}, {300, 300, 301, 301}, {500, 20, 530, 90},
                                {700, 700, 720, 720}, {900, 100, 950, 110}, {50, 600, 60, 610}, {1000, 400, 1010, 450},
                                {1150, 10, 1199, 20}, {640, 380, 660, 420}},
                               4},
                      MaskCase{"a_staircase",
                               {{0, 0, 40, 16}, {16, 16, 56, 32}, {32, 32, 72, 48}, {48, 48, 88, 64}, {64, 64, 104, 80}},
                               3}),
    [](const ::testing::TestParamInfo<MaskCase>& info) { return info.param.name; });

TEST(TileMaskAlone, NothingMarkedGivesNoRectangle) {
    TileMask mask(kWidth, kHeight);
    // Its left and right edges are equal, so it holds no pixel and must not mark the tile it lies
    // in.
    mask.mark({300, 300, 300, 310});  // empty
    mask.mark({-50, -50, -10, -10});  // outside
    EXPECT_TRUE(mask.empty());
    EXPECT_TRUE(mask.rectangles(8).empty());
}

TEST(TileMaskAlone, OneSpotGivesItsTile) {
    TileMask mask(kWidth, kHeight);
    mask.mark({100, 100, 103, 101});
    // Tiles are 8 pixels wide and high, and marks grow to whole tiles: 100 to 103 across and 100
    // to 101 down both become 96 to 104.
    EXPECT_EQ(mask.rectangles(8), (std::vector<PixelRect>{{96, 96, 104, 104}}));
}

TEST(TileMaskAlone, NeighboursBecomeOneWhileThatWastesLittle) {
    TileMask mask(kWidth, kHeight);
    mask.mark({100, 100, 104, 104});
    mask.mark({120, 100, 124, 104});  // two tiles further right: 128 pixels between them
    // The tiles end at 104 and begin at 120, so joining them adds 16 x 8 = 128 unmarked pixels. An
    // allowance of 127 keeps them apart and 128 joins them, so the limit itself still counts as
    // allowed.
    EXPECT_EQ(mask.rectangles(8, 127).size(), 2u);
    EXPECT_EQ(mask.rectangles(8, 128), (std::vector<PixelRect>{{96, 96, 128, 104}}));
}
