// The metering panel: value texts, lit segments and colours, and which meters show when.
#include <algorithm>

#include "draw_probe.hpp"
#include "gui_fixture.hpp"

#include "gui/panels/meters_panel.hpp"
#include "gui/widgets/led_bar_meter.hpp"
#include "gui/widgets/meter_scale.hpp"

namespace {

// Checks the metering from the inside out: first the functions that turn a raw reading into text,
// lit segments and colours, then the panel as drawn. MetersPanelTest fills a RadioState, draws the
// panel in a window of its own and finds bars and readings in the draw list by their exact
// colours. The transmitting flag decides which meters appear, so a test sets the state before it
// calls draw(). Lit segments are counted from the vertices drawn, which ties the picture back to
// the functions tested first.
struct TextCase {
    MeterText text;
    std::uint8_t raw;
    const char* expected;
};

TEST(MeterScaleTest, ValueTexts) {
    // Many readings sit on either side of a change: 12 and 13 around S1, 119 and 120 where
    // decibels over S9 begin, 120 and 121 where the SWR is no longer given as a figure. Others
    // show the rounding: a compression of 105 is half of 25 dB, 12.5, and reads 13.
    const TextCase cases[] = {
        {s_meter_text, 0, "S0"},          {s_meter_text, 12, "S0"},          {s_meter_text, 13, "S1"},
        {s_meter_text, 119, "S9"},        {s_meter_text, 120, "S9 +0dB"},    {s_meter_text, 121, "S9 +0dB"},
        {s_meter_text, 241, "S9 +60dB"},  {s_meter_text, 255, "S9 +67dB"},   {power_text, 0, "0W"},
        {power_text, 100, "47W"},         {power_text, 213, "100W"},         {power_text, 255, "100W"},
        {swr_text, 0, "1.0"},             {swr_text, 30, "1.5"},             {swr_text, 120, "3.0"},
        {swr_text, 121, ">3.0"},          {swr_text, 255, ">3.0"},           {alc_text, 0, "0%"},
        {alc_text, 60, "50%"},            {alc_text, 120, "100%"},           {alc_text, 255, "100%"},
        {compression_text, 0, "0dB"},     {compression_text, 105, "13dB"},   {compression_text, 210, "25dB"},
        {compression_text, 255, "25dB"},
    };
    for (const TextCase& c : cases) EXPECT_EQ(c.text(c.raw), c.expected) << "raw " << int(c.raw);
}

TEST(MeterScaleTest, LitSegments) {
    struct Case {
        std::uint8_t reading;
        float full_scale;
        int lit;
    };
    // The share of full scale is spread over 24 segments and rounded to the nearest: 5 / 241 * 24
    // is 0.498 and lights none, 6 gives 0.6 and lights one. Readings above full scale stop at 24.
    const Case cases[] = {
        {0, 241.0f, 0},   {5, 241.0f, 0},    {6, 241.0f, 1},    {120, 241.0f, 12}, {241, 241.0f, 24},
        {255, 241.0f, 24}, {213, 213.0f, 24}, {255, 213.0f, 24}, {60, 120.0f, 12},  {255, 120.0f, 24},
    };
    for (const Case& c : cases)
        EXPECT_EQ(lit_segments(c.reading, c.full_scale), c.lit) << int(c.reading) << " of " << c.full_scale;
}

TEST(MeterScaleTest, SegmentColourBands) {
    const Rgb green{0, 230, 118}, yellow{255, 215, 0}, red{255, 40, 40};
    // Segments 0 to 13 are green, 14 to 19 yellow and 20 to 23 red; an unlit segment has a dark
    // shade of its own band.
    EXPECT_EQ(segment_colour(0, true), green);
    EXPECT_EQ(segment_colour(13, true), green);
    EXPECT_EQ(segment_colour(14, true), yellow);
    EXPECT_EQ(segment_colour(19, true), yellow);
    EXPECT_EQ(segment_colour(20, true), red);
    EXPECT_EQ(segment_colour(23, true), red);
    EXPECT_EQ(segment_colour(13, false), (Rgb{10, 45, 25}));
    EXPECT_EQ(segment_colour(14, false), (Rgb{55, 45, 10}));
    EXPECT_EQ(segment_colour(20, false), (Rgb{55, 15, 15}));
}

TEST(MeterScaleTest, SMeterColourRunsFromGreenThroughYellowToRed) {
    EXPECT_EQ(s_meter_colour(0), (Rgb{0, 230, 118}));
    // The turn from one blend to the next lies at half of 241, 120.5, so 120 falls just short of
    // full yellow and 121 just past it. Fractions are cut off: 120 / 120.5 * 255 is 253.9 and
    // gives 253.
    EXPECT_EQ(s_meter_colour(120), (Rgb{253, 215, 0}));
    EXPECT_EQ(s_meter_colour(121), (Rgb{255, 214, 0}));
    EXPECT_EQ(s_meter_colour(241), (Rgb{255, 0, 40}));
    EXPECT_EQ(s_meter_colour(255), (Rgb{255, 0, 40}));
}

constexpr const char* kTestWindow = "meters test";
const ImU32 kBarBackground = IM_COL32(18, 18, 22, 255);
// In the order of the bars from top to bottom, PO, SWR, ALC and COMP, so that one index fits both
// the colour and the bar.
const ImU32 kTransmitColours[] = {IM_COL32(255, 110, 64, 255), IM_COL32(245, 0, 87, 255),
                                  IM_COL32(41, 182, 246, 255), IM_COL32(255, 235, 59, 255)};

class MetersPanelTest : public GuiTest {
protected:
    MetersPanelTest() {
        state.s_meter = 60;
        state.po_meter = 213;
        // Left at zero so that one of the four bars has no lit segment.
        state.swr_meter = 0;
        state.alc_meter = 60;
        state.comp_meter = 105;
    }

    void draw() {
        ui->frames(2, [this] {
            ImGui::SetNextWindowPos(ImVec2(300, 200));
            ImGui::SetNextWindowSize(ImVec2(360, 400));
            ImGui::Begin(kTestWindow, nullptr, ImGuiWindowFlags_NoDecoration);
            draw_meters_panel(state);
            ImGui::End();
        });
    }

    const ImDrawList& list() const { return *ui->find_window(kTestWindow)->DrawList; }
    bool drawn(ImU32 colour) const { return colour_bounds(list(), colour).has_value(); }

    // The bars top to bottom, from the corners of their backgrounds.
    std::vector<ImRect> bars() const {
        std::vector<ImVec2> corners = vertices_of(list(), kBarBackground);
        // The grouping below needs the corners from top to bottom: a step down of more than 8
        // points starts a new bar, and other corners widen the current one.
        std::sort(corners.begin(), corners.end(), [](ImVec2 a, ImVec2 b) { return a.y < b.y; });
        std::vector<ImRect> found;
        for (const ImVec2& p : corners) {
            if (found.empty() || p.y > found.back().Max.y + 8.0f) found.emplace_back(p, p);
            found.back().Add(p);
        }
        return found;
    }

    // Lit segments in a bar: every segment has as many vertices as any other.
    int lit_in(const ImRect& bar) const {
        int lit = 0, all = 0;
        // The first segments of the three colour bands; with lit and unlit shades these six
        // colours cover every segment.
        for (int first_of_band : {0, 14, 20})
            for (bool on : {true, false}) {
                const ImU32 colour = to_colour(segment_colour(first_of_band, on));
                const auto count = static_cast<int>(vertices_of(list(), colour, bar).size());
                all += count;
                if (on) lit += count;
            }
        // The lit share of the vertices, scaled to the number of segments, so the vertices per
        // segment need not be known: half of them lit gives 12. The bar must hold some segments,
        // as the total is the divisor.
        return lit * kMeterSegments / all;
    }

    RadioState state;
};

TEST_F(MetersPanelTest, ReceivingShowsTheSMeterAlone) {
    draw();
    ASSERT_EQ(bars().size(), 1u);
    EXPECT_TRUE(drawn(to_colour(s_meter_colour(60))));
    for (ImU32 colour : kTransmitColours) EXPECT_FALSE(drawn(colour));
}

TEST_F(MetersPanelTest, TransmittingShowsTheFourTransmitMetersInOrder) {
    state.transmitting = true;
    draw();
    const std::vector<ImRect> shown = bars();
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_FALSE(drawn(to_colour(s_meter_colour(60))));
    // 213 is full scale for power, while 60 of 120 and 105 of 210 are each half of 24.
    const int lit[] = {24, 0, 12, 12};  // PO 213, SWR 0, ALC 60, COMP 105
    for (std::size_t i = 0; i < shown.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(lit_in(shown[i]), lit[i]);
        // Each reading sits on the line above its own bar.
        const auto text = colour_bounds(list(), kTransmitColours[i]);
        ASSERT_TRUE(text);
        EXPECT_LT(text->Max.y, shown[i].Min.y);
        if (i > 0) {
            EXPECT_GT(text->Min.y, shown[i - 1].Max.y);
        }
    }
}

TEST_F(MetersPanelTest, BarSpansTheWidthAndLightsInProportion) {
    const std::pair<std::uint8_t, int> cases[] = {{0, 0}, {120, 12}, {241, 24}, {255, 24}};
    for (auto [reading, lit] : cases) {
        SCOPED_TRACE(int(reading));
        state.s_meter = reading;
        draw();
        const std::vector<ImRect> shown = bars();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(lit_in(shown[0]), lit);
        const ImGuiWindow* window = ui->find_window(kTestWindow);
        const ImRect bar = shape_of(shown[0]);
        // The bar takes its width from the window's content area, while its height is fixed.
        EXPECT_NEAR(bar.Min.x, window->ContentRegionRect.Min.x, 0.01f);
        EXPECT_NEAR(bar.GetWidth(), window->ContentRegionRect.GetWidth(), 0.01f);
        EXPECT_NEAR(bar.GetHeight(), 14.0f, 0.01f);
    }
}

}  // namespace
