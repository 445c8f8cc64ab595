// The part of a frame that a damaged rectangle needs: every triangle that reaches it, none that
// does not, each command clipped to the rectangle.
#include "gui/render/clipped_draw_data.hpp"

#include "drawn_frame.hpp"
#include "gui/render/draw_geometry.hpp"
#include "gui_fixture.hpp"

namespace {

const ImU32 kBlue = IM_COL32(40, 40, 230, 255);

// Adds up index counts over all commands, three to a triangle, so a triangle emitted for two
// rectangles counts twice.
int triangles_of(const ImDrawData& data) {
    int count = 0;
    for (int n = 0; n < data.CmdListsCount; ++n)
        for (const ImDrawCmd& command : data.CmdLists[n]->CmdBuffer) count += static_cast<int>(command.ElemCount / 3);
    return count;
}

// The squares are far enough apart for a rectangle with a few pixels of margin to hold one alone:
// 96 to 160 covers 100 to 140 and stays clear of 600.
void paint_two_squares(ImDrawList& list) {
    list.AddRectFilled(ImVec2(100, 100), ImVec2(140, 140), kBlue);
    list.AddRectFilled(ImVec2(600, 600), ImVec2(640, 640), kBlue);
}

}  // namespace

using ClippedDrawDataTest = GuiTest;

TEST_F(ClippedDrawDataTest, KeepsTheTrianglesThatReachTheRectanglesClippedToThem) {
    // The expected count comes from a frame holding just the first square, so the test does not
    // depend on how ImGui splits a filled rectangle into triangles.
    const DrawnFrame one_square({[](ImDrawList& list) { list.AddRectFilled(ImVec2(100, 100), ImVec2(140, 140), kBlue); }});
    const DrawnFrame two_squares({paint_two_squares});
    const PixelRect around_first{96, 96, 160, 160};

    ClippedDrawData clipped;
    const ImDrawData& data = clipped.clip(two_squares.data(), std::vector<PixelRect>{around_first});
    EXPECT_EQ(triangles_of(data), triangles_of(one_square.data()));
    for (int n = 0; n < data.CmdListsCount; ++n)
        for (const ImDrawCmd& command : data.CmdLists[n]->CmdBuffer)
            EXPECT_EQ(scissor_of(command.ClipRect, data), around_first);
}

TEST_F(ClippedDrawDataTest, ARectangleNothingReachesLeavesNothingToDraw) {
    const DrawnFrame two_squares({paint_two_squares});
    ClippedDrawData clipped;
    // The rectangle, 300 to 400, lies in the gap between the squares (140 to 600); no list at all
    // is expected, not a list without commands.
    EXPECT_EQ(clipped.clip(two_squares.data(), std::vector<PixelRect>{{300, 300, 400, 400}}).CmdListsCount, 0);
}

TEST_F(ClippedDrawDataTest, EachRectangleGetsItsOwnCommands) {
    const DrawnFrame two_squares({paint_two_squares});
    ClippedDrawData clipped;
    const ImDrawData& data =
        clipped.clip(two_squares.data(), std::vector<PixelRect>{{96, 96, 160, 160}, {592, 592, 656, 656}});
    // Each square reaches a single rectangle, so a triangle dropped or emitted twice would change
    // the total.
    EXPECT_EQ(triangles_of(data), triangles_of(two_squares.data()));
    ASSERT_EQ(data.CmdListsCount, 1);
    // A draw command carries one clip rectangle, so two rectangles need two commands.
    EXPECT_EQ(data.CmdLists[0]->CmdBuffer.Size, 2);
}

TEST_F(ClippedDrawDataTest, WindowsDrawnInOneRectangleAreOneDraw) {
    const DrawnFrame two_windows({paint_two_squares, paint_two_squares});
    ClippedDrawData clipped;
    const ImDrawData& data = clipped.clip(two_windows.data(), std::vector<PixelRect>{{96, 96, 160, 160}});
    ASSERT_EQ(data.CmdListsCount, 1);
    EXPECT_EQ(data.CmdLists[0]->CmdBuffer.Size, 1);
    // Both painters put the first square in the same place: the overlapping copies both stay,
    // hence twice the count, while their second squares are left out.
    EXPECT_EQ(triangles_of(data), 2 * triangles_of(DrawnFrame({[](ImDrawList& list) {
                                                       list.AddRectFilled(ImVec2(100, 100), ImVec2(140, 140), kBlue);
                                                   }}).data()));
}
