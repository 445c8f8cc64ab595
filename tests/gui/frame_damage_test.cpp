// A frame is redrawn only where it can differ from the last one: the damage found covers every
// shape that changed, appeared or went, and spares what stayed as it was.
#include <algorithm>
#include "gui/render/frame_damage.hpp"

#include <optional>

#include "drawn_frame.hpp"
#include "gui/widgets/meter_scale.hpp"
#include "gui_fixture.hpp"

namespace {

using Painter = DrawnFrame::Painter;

const ImU32 kRed = IM_COL32(230, 40, 40, 255);
const ImU32 kGreen = IM_COL32(40, 230, 40, 255);

// Two shapes far apart, as two widgets of one window.
const PixelRect kLeft{100, 100, 160, 140};
const PixelRect kRight{600, 500, 700, 560};

ImVec2 top_left(const PixelRect& r) { return ImVec2(static_cast<float>(r.x0), static_cast<float>(r.y0)); }
ImVec2 bottom_right(const PixelRect& r) { return ImVec2(static_cast<float>(r.x1), static_cast<float>(r.y1)); }

// The painter captures its arguments by value, so it can run after this call returns. Only the
// left shape varies; the right one is the control that must be spared.
Painter shapes(ImU32 left_colour, const PixelRect& left = kLeft) {
    return [=](ImDrawList& list) {
        list.AddRectFilled(top_left(left), bottom_right(left), left_colour, 4.0f);
        list.AddRectFilled(top_left(kRight), bottom_right(kRight), kGreen, 4.0f);
    };
}

// Tests pixel by pixel because several rectangles may cover a shape together. The right and bottom
// edges are excluded: kLeft is x 100 to 159 and y 100 to 139, 2400 pixels.
bool covers(const std::vector<PixelRect>& damage, const PixelRect& shape) {
    for (int y = shape.y0; y < shape.y1; ++y)
        for (int x = shape.x0; x < shape.x1; ++x) {
            bool inside = false;
            for (const PixelRect& r : damage) inside = inside || (x >= r.x0 && x < r.x1 && y >= r.y0 && y < r.y1);
            if (!inside) return false;
        }
    return true;
}

// Not the opposite of covers(): damage that touches part of a shape neither covers nor spares it.
bool spares(const std::vector<PixelRect>& damage, const PixelRect& shape) {
    for (const PixelRect& r : damage)
        if (overlap(r, shape)) return false;
    return true;
}

// Each painter fills one draw list, as one window would. The name becomes part of the test's name,
// so it may hold only letters, digits and underscores.
struct DamageCase {
    const char* name;
    std::vector<Painter> before;
    std::vector<Painter> after;
    std::vector<PixelRect> changed;    // must be redrawn
    std::vector<PixelRect> unchanged;  // must not be
};

// Same size as kLeft but clear of it (160 < 300), so the place left and the place reached are
// checked separately.
const PixelRect kMoved{300, 100, 360, 140};
// Only the top left corner places the text; the rectangle is the area that the damage must at
// least include.
const PixelRect kInserted{400, 300, 440, 320};
const PixelRect kWindow{800, 100, 1000, 300};

Painter with_inserted_text(ImU32 left_colour) {
    return [=](ImDrawList& list) {
        list.AddRectFilled(top_left(kLeft), bottom_right(kLeft), left_colour, 4.0f);
        // Drawn between the two shapes: every vertex of the right one moves along in the buffers.
        list.AddText(top_left(kInserted), kRed, "S9 +20dB");
        list.AddRectFilled(top_left(kRight), bottom_right(kRight), kGreen, 4.0f);
    };
}

// The vertices are the same whatever the clip; only the command's clip rectangle differs. With a
// bottom of 530, the right shape shows 30 of its 60 rows, with 800 all of them.
Painter clipped_right(float clip_bottom) {
    return [=](ImDrawList& list) {
        list.AddRectFilled(top_left(kLeft), bottom_right(kLeft), kRed, 4.0f);
        list.PushClipRect(ImVec2(0, 0), ImVec2(1200, clip_bottom));
        list.AddRectFilled(top_left(kRight), bottom_right(kRight), kGreen, 4.0f);
        list.PopClipRect();
    };
}

// Same geometry and colour as shapes(kRed), so the texture is the only difference. It is popped
// before the right shape, which keeps the default one.
Painter textured_left(ImTextureID texture) {
    return [=](ImDrawList& list) {
        list.PushTextureID(texture);
        list.AddRectFilled(top_left(kLeft), bottom_right(kLeft), kRed, 4.0f);
        list.PopTextureID();
        list.AddRectFilled(top_left(kRight), bottom_right(kRight), kGreen, 4.0f);
    };
}

// A list of its own, so that adding or removing it changes the number of lists in the frame.
Painter window_list() {
    return [](ImDrawList& list) { list.AddRectFilled(top_left(kWindow), bottom_right(kWindow), kGreen, 8.0f); };
}

class FrameDamageTest : public GuiTest, public ::testing::WithParamInterface<DamageCase> {};

}  // namespace

TEST_P(FrameDamageTest, CoversWhatChangedAndSparesTheRest) {
    const DamageCase& c = GetParam();
    // Holds the last frame between calls: each next() compares with the one before, so the order
    // of the three calls below matters.
    FrameDamage damage;
    const DrawnFrame before(c.before), after(c.after);
    EXPECT_EQ(damage.next(before.data()), (std::vector<PixelRect>{{0, 0, 1200, 800}})) << "the first frame is new";
    const std::vector<PixelRect> rects = damage.next(after.data());
    for (const PixelRect& shape : c.changed) EXPECT_TRUE(covers(rects, shape)) << shape.x0 << "," << shape.y0;
    for (const PixelRect& shape : c.unchanged) EXPECT_TRUE(spares(rects, shape)) << shape.x0 << "," << shape.y0;
    // Shows that the second call made `after` the new reference.
    EXPECT_TRUE(damage.next(after.data()).empty()) << "the same frame again";
}

INSTANTIATE_TEST_SUITE_P(
    Frames, FrameDamageTest,
    ::testing::Values(
        DamageCase{"nothing_changed", {shapes(kRed)}, {shapes(kRed)}, {}, {kLeft, kRight}},
        DamageCase{"a_colour_changed", {shapes(kRed)}, {shapes(kGreen)}, {kLeft}, {kRight}},
        DamageCase{"a_shape_moved", {shapes(kRed)}, {shapes(kRed, kMoved)}, {kLeft, kMoved}, {kRight}},
        DamageCase{"text_drawn_in_between", {shapes(kRed)}, {with_inserted_text(kRed)}, {kInserted}, {kLeft, kRight}},
        DamageCase{"text_gone_from_in_between", {with_inserted_text(kRed)}, {shapes(kRed)}, {kInserted}, {kLeft, kRight}},
        DamageCase{"text_drawn_and_a_colour_changed",
                   {shapes(kRed)},
                   {with_inserted_text(kGreen)},
                   {kLeft, kInserted},
                   {kRight}},
        DamageCase{"more_of_a_clipped_shape_shows", {clipped_right(530)}, {clipped_right(800)}, {kRight}, {kLeft}},
        DamageCase{"a_texture_changed", {shapes(kRed)}, {textured_left(reinterpret_cast<ImTextureID>(2))}, {kLeft}, {kRight}},
        DamageCase{"a_window_opened", {shapes(kRed)}, {shapes(kRed), window_list()}, {kWindow}, {kLeft, kRight}},
        DamageCase{"a_window_closed", {shapes(kRed), window_list()}, {shapes(kRed)}, {kWindow}, {kLeft, kRight}}),
    [](const ::testing::TestParamInfo<DamageCase>& info) { return info.param.name; });

TEST_F(GuiTest, AResizedFrameIsNewAllOver) {
    FrameDamage damage;
    // The same shape in both frames, so the size alone must cause the full redraw, not just of the
    // added strip.
    const DrawnFrame small({shapes(kRed)}, ImVec2(1000, 700)), large({shapes(kRed)});
    damage.next(small.data());
    EXPECT_EQ(damage.next(large.data()), (std::vector<PixelRect>{{0, 0, 1200, 800}}));
}

// A texture written in place leaves the draw data as it was: the pixels it covers are redrawn
// because the drawing code says so, once, and clipped to the frame.
TEST_F(GuiTest, PixelsRepaintedWithoutNewDrawDataAreRedrawnOnce) {
    FrameDamage damage;
    const DrawnFrame frame({textured_left(reinterpret_cast<ImTextureID>(2))});
    // Uses up the whole-frame damage of a first frame, which would hide what repaint() adds.
    damage.next(frame.data());
    damage.repaint(PixelRect{100, 100, 300, 200});
    damage.repaint(PixelRect{1100, 700, 1400, 900});
    const std::vector<PixelRect> rects = damage.next(frame.data());
    // An empty result would pass the loop below without checking anything.
    ASSERT_FALSE(rects.empty());
    for (const PixelRect& rect : rects) {
        EXPECT_LE(rect.x1, 1200);
        EXPECT_LE(rect.y1, 800);
    }
    // Takes one point, unlike the helper of the same name, which it hides here.
    const auto covers = [&](int x, int y) {
        return std::any_of(rects.begin(), rects.end(), [&](const PixelRect& r) { return x >= r.x0 && x < r.x1 && y >= r.y0 && y < r.y1; });
    };
    // The first and last pixels of the first rectangle, then the frame's last pixel, where the
    // second one is cut from 1400 x 900 to 1200 x 800.
    EXPECT_TRUE(covers(100, 100) && covers(299, 199) && covers(1199, 799));
    // Far from both rectangles: redrawing the whole frame would fail here.
    EXPECT_FALSE(covers(600, 400));
    EXPECT_TRUE(damage.next(frame.data()).empty()) << "only once";
}

TEST_F(GuiTest, AFrameThatDrawsByItselfIsNewAllOver) {
    FrameDamage damage;
    const DrawnFrame plain({shapes(kRed)});
    const DrawnFrame with_callback({[](ImDrawList& list) {
        // The same shapes as the plain frame, so only the callback differs. What a callback draws
        // cannot be told from the draw data, so its presence is enough.
        shapes(kRed)(list);
        list.AddCallback([](const ImDrawList*, const ImDrawCmd*) {}, nullptr);
    }});
    damage.next(plain.data());
    EXPECT_EQ(damage.next(with_callback.data()), (std::vector<PixelRect>{{0, 0, 1200, 800}}));
}

namespace {

// Two power readings the operator cannot tell apart: same lit segments and the same watts.
std::pair<std::uint8_t, std::uint8_t> readings_that_look_alike() {
    // Compares neighbouring readings only, and starts above the bottom of the scale.
    for (int raw = 60; raw < 200; ++raw) {
        const auto a = static_cast<std::uint8_t>(raw), b = static_cast<std::uint8_t>(raw + 1);
        if (lit_segments(a, full_scale::power) == lit_segments(b, full_scale::power) && power_text(a) == power_text(b))
            return {a, b};
    }
    ADD_FAILURE() << "no two readings look alike";
    return {0, 0};
}

// The first reading after `raw` that lights one more segment.
std::uint8_t one_segment_more(std::uint8_t raw) {
    // Relies on the number of lit segments growing with the reading, and on `raw` being low enough
    // for another to light.
    while (lit_segments(raw, full_scale::power) == lit_segments(static_cast<std::uint8_t>(raw + 1), full_scale::power))
        ++raw;
    return static_cast<std::uint8_t>(raw + 1);
}

constexpr std::uint8_t kPowerMeter = 17;

// Overlapping rectangles count twice, so this is never less than the area really covered.
long area(const std::vector<PixelRect>& rects) {
    long total = 0;
    for (const PixelRect& r : rects) total += r.area();
    return total;
}

class InterfaceDamageTest : public GuiTest {
protected:
    InterfaceDamageTest() {
        link.attach(*app);
        app->last_local_change = Clock::now() - std::chrono::seconds(1);  // readings are not echoes
    }

    // The damage of the frame that takes `event`, after a frame that let the last one settle.
    std::vector<PixelRect> damage_of(LinkEvent event) {
        // Also takes in what the test set directly, such as state.transmitting, so that only the
        // event can account for the damage returned.
        ui->frame();
        damage.next(*ImGui::GetDrawData());
        link.deliver(std::move(event));
        ui->frame();
        return damage.next(*ImGui::GetDrawData());
    }

    FakeLink link;
    FrameDamage damage;
};

}  // namespace

TEST_F(InterfaceDamageTest, ReadingsThatChangeNothingVisibleDrawNothing) {
    const auto [first, alike] = readings_that_look_alike();
    app->state.transmitting = true;
    // Called for its effect alone: it puts the first reading on screen as the one to compare with.
    damage_of(MeterRead{kPowerMeter, first});
    EXPECT_TRUE(damage_of(MeterRead{kPowerMeter, alike}).empty()) << "the same segments and watts";
    // The reading did arrive: an empty result is not a lost event.
    EXPECT_EQ(app->state.po_meter, alike);

    // One segment more is redrawn, and only around the meter.
    const std::vector<PixelRect> rects = damage_of(MeterRead{kPowerMeter, one_segment_more(alike)});
    EXPECT_FALSE(rects.empty());
    // At most 2% of the frame: less than 19,200 of its 960,000 pixels.
    EXPECT_LT(area(rects), 1200L * 800L / 50L);

    app->state.transmitting = false;
    // Lets the switch to receiving be drawn before the reading that must stay unseen.
    damage_of(MeterRead{kPowerMeter, 0});
    EXPECT_TRUE(damage_of(MeterRead{kPowerMeter, 90}).empty()) << "a transmit meter while receiving";
    EXPECT_TRUE(damage_of(AfGainRead{200}).empty()) << "a level while its window is closed";
    EXPECT_EQ(app->state.af_gain, 200);
}

// A picture that scrolls (the waterfall) is moved rather than drawn again: only its new rows
// count as changed, and only when the last frame drew it at the same place and nothing else is
// drawn over it.
namespace {

const PixelRect kPicture{200, 300, 600, 400};
const auto kPictureTexture = reinterpret_cast<ImTextureID>(7);

// Shows 100 rows of a texture taken as 256 rows high, starting at top_row. Going from 9 to 7
// changes only the texture coordinates: row 9, drawn at y 300, moves to y 302, and rows 7 and 8
// appear above it.
Painter picture(float top_row) {
    return [=](ImDrawList& list) {
        list.AddImage(kPictureTexture, top_left(kPicture), bottom_right(kPicture), ImVec2(0, top_row / 256.0f),
                      ImVec2(1, (top_row + 100.0f) / 256.0f));
    };
}

struct ScrollCase {
    const char* name;
    std::vector<Painter> before, after;
    bool asked_before;                 // the frame before was asked to scroll too
    std::optional<PixelRect> redrawn;  // with a move: what is drawn; without: the whole picture
};

class ScrollDamageTest : public GuiTest, public ::testing::WithParamInterface<ScrollCase> {};

TEST_P(ScrollDamageTest, MovesOnlyWhatItCan) {
    const ScrollCase& c = GetParam();
    FrameDamage damage;
    // The frame is destroyed at the end of the statement, so FrameDamage must not depend on its
    // draw lists afterwards.
    damage.next(DrawnFrame({picture(10)}).data());
    if (c.asked_before) damage.scroll({kPicture, 1, kPictureTexture});
    damage.next(DrawnFrame(c.before).data());
    // The order is fixed: scroll() announces the move, next() decides whether it can be done, and
    // take_scroll() then gives the answer.
    damage.scroll({kPicture, 2, kPictureTexture});
    const std::vector<PixelRect> rects = damage.next(DrawnFrame(c.after).data());
    const std::optional<FrameDamage::Scroll> moved = damage.take_scroll();
    if (c.redrawn) {
        ASSERT_TRUE(moved);
        EXPECT_EQ(*moved, (FrameDamage::Scroll{kPicture, 2, kPictureTexture}));
        EXPECT_TRUE(covers(rects, *c.redrawn));
        // Leaves 6 rows of slack under the 2 new ones: damage may reach y 308, but the rest of the
        // picture has to be moved.
        EXPECT_TRUE(spares(rects, PixelRect{kPicture.x0, kPicture.y0 + 8, kPicture.x1, kPicture.y1}));
    } else {
        EXPECT_FALSE(moved);
        // A refused move must leave the whole picture to be redrawn, or old rows would stay on
        // screen.
        EXPECT_TRUE(covers(rects, kPicture));
    }
}

// Two rows, the distance asked for in the second scroll.
const PixelRect kNewRows{kPicture.x0, kPicture.y0, kPicture.x1, kPicture.y0 + 2};

INSTANTIATE_TEST_SUITE_P(
    Cases, ScrollDamageTest,
    ::testing::Values(
        ScrollCase{"moved", {picture(9)}, {picture(7)}, true, kNewRows},
        ScrollCase{"first_scroll_is_drawn_whole", {picture(9)}, {picture(7)}, false, std::nullopt},
        ScrollCase{"moved_elsewhere_is_drawn_whole",
                   {[](ImDrawList& list) {
                       // 50 pixels to the right of kPicture, so the pixels to move are not where
                       // the scroll says.
                       list.AddImage(kPictureTexture, ImVec2(250, 300), ImVec2(650, 400));
                   }},
                   {picture(7)}, true, std::nullopt},
        ScrollCase{"something_drawn_over_it",
                   {picture(9)},
                   {[](ImDrawList& list) {
                       picture(7)(list);
                       // Moving the picture's pixels would drag this rectangle along with them.
                       list.AddRectFilled(ImVec2(300, 350), ImVec2(320, 360), kRed);
                   }},
                   true, std::nullopt}),
    [](const ::testing::TestParamInfo<ScrollCase>& info) { return info.param.name; });

}  // namespace
