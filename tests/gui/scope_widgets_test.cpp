// The scope window's trace and waterfall: each sweep painted once into the widget's own texture,
// only what changed written, and every pixel that changed told to the renderer as the texture is
// drawn; the waterfall's new rows as a scroll of the rows drawn before.
#include <algorithm>
#include <optional>
#include <set>
#include <vector>

#include "draw_probe.hpp"
#include "fake_pixel_texture.hpp"
#include "gui_fixture.hpp"

#include "app/scope_state.hpp"
#include "gui/widgets/repaint_areas.hpp"
#include "gui/widgets/spectrum_trace.hpp"
#include "gui/widgets/trace_image.hpp"
#include "gui/widgets/waterfall.hpp"

namespace {

constexpr const char* kTestWindow = "scope widgets test";
// Off the pixel grid: the widgets draw from the whole pixel at or above and left of it.
const ImVec2 kAt(20.5f, 30.75f);
// kAt rounded down on both axes. Pictures start here, while the area's far edge is still counted
// from kAt, which leaves a strip of 0.75 points below a picture 150 high.
const ImVec2 kPixel(20.0f, 30.0f);
constexpr int kRingRows = static_cast<int>(ScopeState::kWaterfallRows);
const ImU32 kEmpty = IM_COL32(10, 12, 18, 255);

// The waterfall's colours of three levels, far apart: a row one off shows another colour.
constexpr std::uint8_t kLevels[] = {0, 40, 160};
// Indexed like kLevels by the sweep number modulo 3. Red is the lowest byte, so 0xFF1E0000 is an
// opaque blue of 30.
constexpr std::uint32_t kLevelColours[] = {0xFF1E'0000u, 0xFF8C'2800u, 0xFF14'14FFu};  // RGBA 0,0,30 0,40,140 255,20,20

ScopeSweep sweep_of(std::vector<std::uint8_t> points) {
    ScopeSweep sweep;
    sweep.low_hz = 14'049'000;
    sweep.high_hz = 14'099'000;
    sweep.points = std::move(points);
    return sweep;
}

// Sweep number `n` of a waterfall test: the same level across, one of three in turn.
ScopeSweep level_sweep(std::uint64_t n) { return sweep_of(std::vector<std::uint8_t>(kScopePoints, kLevels[n % 3])); }

// A noise floor that changes with `seed`, and a carrier.
ScopeSweep noisy_sweep(unsigned seed) {
    std::vector<std::uint8_t> points(kScopePoints);
    // The floor stays between 20 and 30: with seed 1 the first point is 20 + 13 % 11 = 22. Equal
    // seeds give equal sweeps, which the trace test relies on for its sweep that looks the same.
    for (std::size_t i = 0; i < kScopePoints; ++i) points[i] = static_cast<std::uint8_t>(20 + (i * 7 + seed * 13) % 11);
    points[100 + seed % 5] = 140;
    return sweep_of(std::move(points));
}

ImRect area_at(ImVec2 min, int width, int height) {
    return ImRect(min, ImVec2(min.x + static_cast<float>(width), min.y + static_cast<float>(height)));
}

ImRect rect_of(const RepaintArea& area) { return ImRect(area.min, area.max); }

// Compares the edges exactly, without a tolerance. That works because the coordinates used here
// are whole numbers or end in .5 or .75, which a float holds exactly.
void expect_same(const ImRect& actual, const ImRect& expected, const std::string& what) {
    EXPECT_EQ(actual.Min.x, expected.Min.x) << what;
    EXPECT_EQ(actual.Min.y, expected.Min.y) << what;
    EXPECT_EQ(actual.Max.x, expected.Max.x) << what;
    EXPECT_EQ(actual.Max.y, expected.Max.y) << what;
}

// Where a draw list draws with `texture`: its rectangle, and the part of the texture in it.
struct DrawnImage {
    ImRect at, uv;
};
// Takes the first non-empty command that uses the texture and returns nothing if there is none.
// All the vertices of that command are merged, so anything else drawn in it with the same texture
// would widen the result.
std::optional<DrawnImage> image_in(const ImDrawList& list, ImTextureID texture) {
    for (const ImDrawCmd& cmd : list.CmdBuffer) {
        if (cmd.TextureId != texture || cmd.ElemCount == 0) continue;
        const auto vertex = [&](unsigned i) -> const ImDrawVert& {
            // Indices count from the command's own VtxOffset, so both offsets are needed to reach
            // the right vertex.
            const ImDrawIdx index = list.IdxBuffer[static_cast<int>(cmd.IdxOffset + i)];
            return list.VtxBuffer[static_cast<int>(cmd.VtxOffset + index)];
        };
        // Starting from the first vertex rather than from a zero rectangle keeps the origin out of
        // the result.
        DrawnImage image{ImRect(vertex(0).pos, vertex(0).pos), ImRect(vertex(0).uv, vertex(0).uv)};
        for (unsigned i = 1; i < cmd.ElemCount; ++i) image.at.Add(vertex(i).pos), image.uv.Add(vertex(i).uv);
        return image;
    }
    return std::nullopt;
}

class ScopeWidgetTest : public GuiTest {
protected:
    ScopeWidgetTest() {
        graphics.emplace();
        // Throws away areas reported before the test began, so the first draw() returns only its
        // own.
        take_repaint_areas();
    }

    // Draws `widget` over [kAt, kAt + size) in a window of the test's own; the areas it reported.
    template <class Widget>
    std::vector<RepaintArea> draw(Widget& widget, ImVec2 size) {
        ui->frame([&] {
            ImGui::SetNextWindowPos(ImVec2(0, 0));
            // Large enough for the biggest area drawn here, so the window's edge does not cut any
            // widget.
            ImGui::SetNextWindowSize(ImVec2(1200, 800));
            ImGui::Begin(kTestWindow, nullptr, ImGuiWindowFlags_NoDecoration);
            widget.draw(ImGui::GetWindowDrawList(), kAt, ImVec2(kAt.x + size.x, kAt.y + size.y), scope);
            ImGui::End();
        });
        // Takes the reported areas away as well as returning them, so each draw() must be judged
        // by its own result.
        return take_repaint_areas();
    }

    const ImDrawList& list() const { return *ui->find_window(kTestWindow)->DrawList; }

    // Optional so that a test can reset it and draw without any graphics.
    std::optional<FakeGraphics> graphics;
    ScopeState scope;
};

// What a step must report: nothing at all, one area whose rows moved down by the number of new
// sweeps, or one area drawn again with no movement.
enum class Damage { none, scroll, whole };

TEST_F(ScopeWidgetTest, TheWaterfallWritesEachSweepOnceAndTellsHowThePictureMoved) {
    struct Step {
        const char* name;
        int new_sweeps;
        int width, height;
        int rows_written;
        Damage damage;
    };
    // A scroll needs some of the old picture to survive. With 150 new sweeps on 150 rows none
    // does, so the whole picture counts as drawn again. A new width needs a new texture and so all
    // its rows; a new height alone does not, because the texture is kRingRows high whatever the
    // area.
    const Step steps[] = {
        {"first frame", 5, 300, 150, 5, Damage::whole},
        {"no new sweep", 0, 300, 150, 0, Damage::none},
        {"one sweep", 1, 300, 150, 1, Damage::scroll},
        {"two sweeps between frames", 2, 300, 150, 2, Damage::scroll},
        {"as many sweeps as rows shown", 150, 300, 150, 150, Damage::whole},
        {"more sweeps than the ring holds", 300, 300, 150, kRingRows, Damage::whole},
        {"narrower: a new texture", 0, 200, 150, kRingRows, Damage::whole},
        {"taller than the ring", 1, 200, 400, 1, Damage::scroll},
    };
    Waterfall waterfall;
    // Counts the sweeps since the test began. The sweep shown at a given age is therefore number
    // taken - age, which gives its expected colour.
    std::uint64_t taken = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        for (int i = 0; i < step.new_sweeps; ++i) scope.take(level_sweep(++taken));
        const std::vector<RepaintArea> damage = draw(waterfall, ImVec2(static_cast<float>(step.width),
                                                                        static_cast<float>(step.height)));

        ASSERT_EQ(graphics->kept().size(), 1u) << "a texture of another size is freed";
        FakePixelTexture& texture = *graphics->kept()[0];
        EXPECT_EQ(texture.use, TextureUse::ring);
        ASSERT_EQ(texture.width(), step.width);
        ASSERT_EQ(texture.height(), kRingRows);

        // The rows written are those of the newest sweeps, each in its own ring row.
        std::multiset<int> written, expected;
        // The rows go into a multiset, so a row written twice in one step is counted twice and
        // fails the comparison.
        for (const FakePixelTexture::Write& write : texture.writes)
            for (int row = write.first_row; row < write.first_row + write.rows; ++row) written.insert(row);
        // Older sweeps lie at higher row numbers and wrap round: if the newest is in the last row,
        // the one before it is in row 0. With more new sweeps than rows, only kRingRows writes are
        // expected.
        for (int age = 0; age < step.rows_written; ++age)
            expected.insert((static_cast<int>(scope.newest_row()) + age) % kRingRows);
        EXPECT_EQ(written, expected);
        texture.writes.clear();
        // Checks the whole texture, not only the rows just written, so a write that spoiled an
        // older row would show. After the first step, with five sweeps taken, age 0 has colour 5 %
        // 3 = 2 and age 1 has colour 4 % 3 = 1.
        for (std::uint64_t age = 0; age < std::min<std::uint64_t>(taken, kRingRows); ++age) {
            const int row = static_cast<int>((scope.newest_row() + age) % kRingRows);
            const std::uint32_t colour = kLevelColours[(taken - age) % 3];
            ASSERT_TRUE(std::ranges::all_of(texture.row(row), [&](std::uint32_t p) { return p == colour; }))
                << "ring row " << row << " holds sweep " << taken - age;
        }

        // Drawn from the newest row down, as many whole rows as fit, the rest of the area empty.
        const int shown = std::min(step.height, kRingRows);
        const ImRect picture = area_at(kPixel, step.width, shown);
        const std::optional<DrawnImage> image = image_in(list(), texture.id());
        ASSERT_TRUE(image);
        expect_same(image->at, picture, "drawn at");
        // The picture begins at the newest row's share of the texture. Its lower edge may pass 1,
        // where the picture goes on from the ring's first row.
        const float top = static_cast<float>(scope.newest_row()) / static_cast<float>(kRingRows);
        EXPECT_FLOAT_EQ(image->uv.Min.y, top);
        EXPECT_FLOAT_EQ(image->uv.Max.y, top + static_cast<float>(shown) / static_cast<float>(kRingRows));
        const std::optional<ImRect> empty = colour_bounds(list(), kEmpty);
        // From the picture's last row to the true end of the area. At height 150 that is 180 to
        // 180.75; in the step taller than the ring it is everything below the ring's rows.
        const ImRect below(picture.GetBL(), ImVec2(picture.Max.x, kAt.y + static_cast<float>(step.height)));
        ASSERT_TRUE(empty);
        expect_same(*empty, below, "empty below");

        switch (step.damage) {
            case Damage::none: EXPECT_TRUE(damage.empty()); break;
            case Damage::scroll:
                ASSERT_EQ(damage.size(), 1u);
                expect_same(rect_of(damage[0]), picture, "scrolled");
                EXPECT_EQ(damage[0].rows_moved, step.rows_written);
                EXPECT_EQ(damage[0].texture, texture.id());
                break;
            case Damage::whole:
                ASSERT_EQ(damage.size(), 1u);
                expect_same(rect_of(damage[0]), picture, "drawn again");
                EXPECT_EQ(damage[0].rows_moved, 0);
                break;
        }
    }
}

TEST_F(ScopeWidgetTest, TheTraceUploadsAndReportsExactlyTheBoxesThatChanged) {
    struct Step {
        const char* name;
        // Without a value the step only redraws, perhaps at another size or on new graphics.
        std::optional<unsigned> sweep;  // the seed of a new sweep
        int width, height;
        bool graphics_remade = false;
    };
    const Step steps[] = {
        {"first frame", 1, 400, 150},
        {"no new sweep", std::nullopt, 400, 150},
        {"a new sweep", 2, 400, 150},
        {"a new sweep that looks the same", 2, 400, 150},
        {"another sweep", 3, 400, 150},
        {"narrower", std::nullopt, 300, 150},
        {"new graphics", std::nullopt, 300, 150, true},
        {"a sweep on them", 4, 300, 150},
    };
    SpectrumTrace trace;
    // Lives through all the steps like the widget's own image, because the boxes that paint()
    // returns depend on what was painted before.
    TraceImage painted;  // the same sweeps painted apart, for what should have changed
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        if (step.graphics_remade) {
            // Removing the maker and installing it again makes the widget start over with a new
            // texture, though its sweep and size are the same.
            set_pixel_texture_maker(nullptr);
            graphics->install();
        }
        std::vector<TraceImage::Box> changed;
        if (step.sweep) scope.take(noisy_sweep(*step.sweep));
        // Painted only when the sweep or the size is new; otherwise the list of boxes stays empty
        // and the widget must report nothing.
        if (step.sweep || painted.width() != step.width || painted.height() != step.height)
            changed = painted.paint(scope.latest()->points, kScopeTop, step.width, step.height);
        // The image itself has not changed, but the new texture holds none of it, so the whole
        // picture must be sent and reported.
        if (step.graphics_remade) changed = {{0, 0, step.width, step.height}};
        const std::vector<RepaintArea> damage =
            draw(trace, ImVec2(static_cast<float>(step.width), static_cast<float>(step.height)));

        ASSERT_EQ(graphics->kept().size(), 1u);
        FakePixelTexture& texture = *graphics->kept()[0];
        EXPECT_EQ(texture.use, TextureUse::picture);
        EXPECT_TRUE(std::ranges::equal(texture.pixels, painted.pixels())) << "the texture holds the trace";

        ASSERT_EQ(damage.size(), changed.size());
        // Starting values that any box replaces: the smallest top and the largest bottom are
        // gathered in the loop.
        int first = step.height, last = 0;
        for (std::size_t i = 0; i < changed.size(); ++i) {
            const TraceImage::Box& box = changed[i];
            const ImVec2 corner(kPixel.x + static_cast<float>(box.x0), kPixel.y + static_cast<float>(box.y0));
            // A box ends before x1 and y1, so its size is a plain difference. A full box of 300 by
            // 150 covers 20,30 to 320,180 on screen.
            expect_same(rect_of(damage[i]), area_at(corner, box.x1 - box.x0, box.y1 - box.y0),
                        "box " + std::to_string(i));
            EXPECT_EQ(damage[i].rows_moved, 0);
            first = std::min(first, box.y0), last = std::max(last, box.y1);
        }
        std::vector<FakePixelTexture::Write> uploads;
        // One upload spans all the boxes, including unchanged rows between them: boxes over rows
        // 10 to 20 and 40 to 50 would give 40 rows from row 10.
        if (!changed.empty()) uploads.push_back({first, last - first});
        EXPECT_EQ(texture.writes, uploads) << "the rows of the boxes, at once";
        texture.writes.clear();

        const std::optional<DrawnImage> image = image_in(list(), texture.id());
        ASSERT_TRUE(image);
        expect_same(image->at, area_at(kPixel, step.width, step.height), "drawn at");
    }
}

TEST_F(ScopeWidgetTest, WithoutGraphicsTheAreaIsDrawnEmptyAndNothingReported) {
    // With the graphics gone there is no texture to draw, so both widgets must fall back to
    // filling the area.
    graphics.reset();
    scope.take(noisy_sweep(1));
    const ImVec2 size(300, 150);
    // From the whole pixel to the exact end of the area, here 20,30 to 320.5,180.75, so no edge is
    // left unpainted.
    const ImRect area(kPixel, ImVec2(kAt.x + size.x, kAt.y + size.y));
    SpectrumTrace trace;
    EXPECT_TRUE(draw(trace, size).empty());
    std::optional<ImRect> empty = colour_bounds(list(), TraceImage::kBackground);
    ASSERT_TRUE(empty);
    expect_same(*empty, area, "trace");
    Waterfall waterfall;
    EXPECT_TRUE(draw(waterfall, size).empty());
    empty = colour_bounds(list(), kEmpty);
    ASSERT_TRUE(empty);
    expect_same(*empty, area, "waterfall");
}

}  // namespace
