// The part of a frame that a damaged rectangle needs: every triangle that reaches it, none that
// does not, each command clipped to the rectangle.
#include "gui/render/clipped_draw_data.hpp"

#include <cstdint>
#include <functional>
#include <vector>

#include "drawn_frame.hpp"
#include "gui/render/draw_geometry.hpp"
#include "gui_fixture.hpp"

namespace {

const ImU32 kBlue = IM_COL32(40, 40, 230, 255);

int triangles_of(const ImDrawData& data) {
    int count = 0;
    for (int n = 0; n < data.CmdListsCount; ++n)
        for (const ImDrawCmd& command : data.CmdLists[n]->CmdBuffer) count += static_cast<int>(command.ElemCount / 3);
    return count;
}

void paint_two_squares(ImDrawList& list) {
    list.AddRectFilled(ImVec2(100, 100), ImVec2(140, 140), kBlue);
    list.AddRectFilled(ImVec2(600, 600), ImVec2(640, 640), kBlue);
}

}  // namespace

using ClippedDrawDataTest = GuiTest;

TEST_F(ClippedDrawDataTest, KeepsTheTrianglesThatReachTheRectanglesClippedToThem) {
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
    EXPECT_EQ(clipped.clip(two_squares.data(), std::vector<PixelRect>{{300, 300, 400, 400}}).CmdListsCount, 0);
}

TEST_F(ClippedDrawDataTest, EachRectangleGetsItsOwnCommands) {
    const DrawnFrame two_squares({paint_two_squares});
    ClippedDrawData clipped;
    const ImDrawData& data =
        clipped.clip(two_squares.data(), std::vector<PixelRect>{{96, 96, 160, 160}, {592, 592, 656, 656}});
    EXPECT_EQ(triangles_of(data), triangles_of(two_squares.data()));
    ASSERT_EQ(data.CmdListsCount, 1);
    EXPECT_EQ(data.CmdLists[0]->CmdBuffer.Size, 2);
}

TEST_F(ClippedDrawDataTest, WindowsDrawnInOneRectangleAreOneDraw) {
    const DrawnFrame two_windows({paint_two_squares, paint_two_squares});
    ClippedDrawData clipped;
    const ImDrawData& data = clipped.clip(two_windows.data(), std::vector<PixelRect>{{96, 96, 160, 160}});
    ASSERT_EQ(data.CmdListsCount, 1);
    EXPECT_EQ(data.CmdLists[0]->CmdBuffer.Size, 1);
    EXPECT_EQ(triangles_of(data), 2 * triangles_of(DrawnFrame({[](ImDrawList& list) {
                                                       list.AddRectFilled(ImVec2(100, 100), ImVec2(140, 140), kBlue);
                                                   }}).data()));
}

// A window's background, a picture over part of it, and a mark over the picture: where the picture
// is opaque, what lies under it is not drawn again.
TEST_F(ClippedDrawDataTest, WhatAnOpaquePictureCoversIsLeftOutUnderIt) {
    const auto picture = reinterpret_cast<ImTextureID>(std::uintptr_t{0x5C09E});
    const auto image = [picture](ImVec2 min, ImU32 tint = IM_COL32_WHITE) {
        return [=](ImDrawList& list) { list.AddImage(picture, min, ImVec2(400, 300), ImVec2(0, 0), ImVec2(1, 1), tint); };
    };
    // Two triangles on the corners that leave a wedge of the rectangle uncovered.
    const auto bow_tie = [picture](ImDrawList& list) {
        list.AddImageQuad(picture, ImVec2(200, 200), ImVec2(400, 200), ImVec2(200, 300), ImVec2(400, 300));
    };
    struct Case {
        const char* name;
        std::function<void(ImDrawList&)> draw_picture;
        PixelRect damaged;
        bool opaque;
        bool background_drawn;
    };
    const PixelRect inside{220, 220, 260, 240};
    const Case cases[] = {
        {"inside an opaque picture", image({200, 200}), inside, true, false},
        {"the picture's very pixels", image({200, 200}), {200, 200, 400, 300}, true, false},
        {"over the picture's edge", image({200, 200}), {190, 220, 260, 240}, true, true},
        {"a picture not known opaque", image({200, 200}), inside, false, true},
        {"a see-through tint", image({200, 200}, IM_COL32(255, 255, 255, 200)), inside, true, true},
        {"corners between pixels", image({200.5f, 200}), inside, true, true},
        {"triangles that leave a gap", bow_tie, inside, true, true},
    };
    for (const Case& c : cases) {
        const DrawnFrame frame({[&](ImDrawList& list) {
            list.AddRectFilled(ImVec2(0, 0), ImVec2(1200, 800), kBlue);
            c.draw_picture(list);
            list.AddRectFilled(ImVec2(210, 210), ImVec2(270, 250), kBlue);  // a mark over it
        }});
        ClippedDrawData clipped;
        std::vector<ImTextureID> opaque;
        if (c.opaque) opaque.push_back(picture);
        const int picture_and_mark = 4, background = 2;
        EXPECT_EQ(triangles_of(clipped.clip(frame.data(), std::vector<PixelRect>{c.damaged}, opaque)),
                  picture_and_mark + (c.background_drawn ? background : 0))
            << c.name;
    }
}

// Each rectangle is judged on its own: one under the picture, one beside it.
TEST_F(ClippedDrawDataTest, ARectangleBesideTheOpaquePictureKeepsItsBackground) {
    const auto picture = reinterpret_cast<ImTextureID>(std::uintptr_t{0x5C09E});
    const DrawnFrame frame({[&](ImDrawList& list) {
        list.AddRectFilled(ImVec2(0, 0), ImVec2(1200, 800), kBlue);
        list.AddImage(picture, ImVec2(200, 200), ImVec2(400, 300));
    }});
    ClippedDrawData clipped;
    const std::vector<ImTextureID> opaque{picture};
    const std::vector<PixelRect> rects{{220, 220, 260, 240}, {500, 500, 540, 540}};
    const ImDrawData& data = clipped.clip(frame.data(), rects, opaque);
    int under = 0, beside = 0;
    for (int n = 0; n < data.CmdListsCount; ++n)
        for (const ImDrawCmd& command : data.CmdLists[n]->CmdBuffer)
            (scissor_of(command.ClipRect, data).x0 == 220 ? under : beside) += static_cast<int>(command.ElemCount / 3);
    EXPECT_EQ(under, 2);   // the picture alone
    EXPECT_EQ(beside, 2);  // the background alone
}
