// The scope's trace painted into pixels: where the line and the fill fall, and which boxes a new
// sweep reports as changed (only those are uploaded and drawn again).
#include <gtest/gtest.h>

#include <vector>

#include "gui/widgets/trace_image.hpp"

namespace {

constexpr std::uint8_t kTop = 160;
using Box = TraceImage::Box;

std::uint32_t at(const TraceImage& image, int x, int y) {
    return image.pixels()[static_cast<std::size_t>(y * image.width() + x)];
}

TEST(TraceImage, LineAtTheValueFillBelowBackgroundAbove) {
    TraceImage image;
    const std::vector<std::uint8_t> half(475, 80);  // half way up a 161-row image: row 80
    image.paint(half, kTop, 600, 161);
    for (int x : {0, 299, 599}) {
        EXPECT_EQ(at(image, x, 79), TraceImage::kBackground) << x;
        EXPECT_EQ(at(image, x, 80), TraceImage::kLine) << x;
        EXPECT_EQ(at(image, x, 81), TraceImage::kFill) << x;
        EXPECT_EQ(at(image, x, 160), TraceImage::kFill) << x;
    }
}

TEST(TraceImage, ANarrowImageKeepsASinglePointPeak) {
    TraceImage image;
    std::vector<std::uint8_t> points(475, 0);
    points[201] = kTop;  // one point at the top, between the columns of its neighbours
    image.paint(points, kTop, 100, 50);
    bool peak = false;
    for (int x = 0; x < 100; ++x) peak = peak || at(image, x, 0) == TraceImage::kLine;
    EXPECT_TRUE(peak);
}

TEST(TraceImage, ChangedBoxesCoverOnlyWhatChanged) {
    TraceImage image;
    std::vector<std::uint8_t> points(475, 16);
    EXPECT_EQ(image.paint(points, kTop, 475, 161), (std::vector<Box>{{0, 0, 475, 161}})) << "first paint: all";
    EXPECT_TRUE(image.paint(points, kTop, 475, 161).empty()) << "same sweep: nothing";

    points[100] = 48;  // column 100 rises from row 144 to row 112
    const std::vector<Box> changed = image.paint(points, kTop, 475, 161);
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(changed[0].x0, 96);  // the box of 32 columns holding columns 99-100 (the line's joins)
    EXPECT_EQ(changed[0].x1, 128);
    EXPECT_EQ(changed[0].y0, 112);
    EXPECT_EQ(changed[0].y1, 144);  // row 144 stays line: the joins reach down to it

    EXPECT_EQ(image.paint(points, kTop, 400, 161), (std::vector<Box>{{0, 0, 400, 161}})) << "resized: all";
}

}  // namespace
