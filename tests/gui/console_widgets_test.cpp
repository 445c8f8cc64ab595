// The front-panel push-button: colours, the pressed look, and when a click counts.
#include "gui_fixture.hpp"

#include <imgui_internal.h>

#include "gui/widgets/console_button.hpp"

namespace {

constexpr const char* kTestWindow = "console test";
// These colours are compared with vertex colours bit for bit, alpha included.
const ImU32 kRed = IM_COL32(229, 57, 53, 255);
const ImU32 kBody = IM_COL32(50, 50, 55, 255);
const ImU32 kHover = IM_COL32(255, 255, 255, 15);
const ImU32 kSunkenBevel = IM_COL32(10, 10, 12, 255);

// Each harness call given the panel redraws the button, reading `active` and overwriting
// `clicked`. A test therefore sets `active` before the call and must check `clicked` before
// drawing again.
class ConsoleButtonTest : public GuiTest {
protected:
    // Draws one button in a window of its own; remembers what it returned.
    std::function<void()> panel() {
        return [this] {
            // A fixed position keeps vertex heights comparable from one frame to the next.
            ImGui::SetNextWindowPos(ImVec2(300, 300));
            ImGui::Begin(kTestWindow, nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize);
            clicked = console_button("LOCK\nON", active, kRed, 80.0f, 30.0f);
            ImGui::End();
        };
    }

    // Whether any vertex of the test window has this colour, and the highest such vertex.
    std::optional<float> topmost_vertex(ImU32 colour) const {
        // Screen y grows downwards, so the smallest y is the top: vertices at 310 and 340 give
        // 310. Without a vertex of that colour the result stays empty.
        std::optional<float> found;
        const ImDrawList* list = ui->find_window(kTestWindow)->DrawList;
        for (const ImDrawVert& v : list->VtxBuffer)
            if (v.col == colour) found = found ? std::min(*found, v.pos.y) : v.pos.y;
        return found;
    }

    bool active = false;
    bool clicked = false;
};

}  // namespace

TEST_F(ConsoleButtonTest, InactiveButtonIgnoresItsColour) {
    // An auto-resized window learns its size from its first frame's content, so the look is
    // checked after the second.
    ui->frames(2, panel());
    EXPECT_FALSE(topmost_vertex(kRed));
    EXPECT_TRUE(topmost_vertex(kBody));

    active = true;
    ui->frames(1, panel());
    EXPECT_TRUE(topmost_vertex(kRed));
    EXPECT_FALSE(topmost_vertex(kBody));
}

TEST_F(ConsoleButtonTest, PressSinksUntilReleaseAndTheClickCountsOnRelease) {
    const auto at = ui->locate(kTestWindow, "LOCK\nON", panel());
    ASSERT_TRUE(at);
    ui->move_to(*at, panel());
    // The resting height is taken with the pointer already over the button, so that the press
    // alone accounts for any later shift.
    const float resting = *topmost_vertex(kBody);
    EXPECT_TRUE(topmost_vertex(kHover));

    ui->press(panel());
    EXPECT_FALSE(clicked);
    // The button stays held for another frame, which must neither count as a click nor lift it.
    ui->frame(panel());
    EXPECT_FALSE(clicked);
    EXPECT_EQ(*topmost_vertex(kBody), resting + 1.0f);
    EXPECT_TRUE(topmost_vertex(kSunkenBevel));

    ui->release(panel());
    EXPECT_TRUE(clicked);
    // A further frame without input shows that one release gives one click.
    ui->frame(panel());
    EXPECT_FALSE(clicked);
    EXPECT_EQ(*topmost_vertex(kBody), resting);
    EXPECT_FALSE(topmost_vertex(kSunkenBevel));
}

TEST_F(ConsoleButtonTest, ReleaseOutsideTheButtonIsNoClick) {
    const auto at = ui->locate(kTestWindow, "LOCK\nON", panel());
    ASSERT_TRUE(at);
    ui->move_to(*at, panel());
    ui->press(panel());
    // The button is still held while the pointer leaves for a point far from the window at (300,
    // 300), so the release happens outside.
    ui->move_to(ImVec2(10, 700), panel());
    ui->release(panel());
    EXPECT_FALSE(clicked);
}

TEST_F(ConsoleButtonTest, HoveredActiveButtonHasNoHighlight) {
    const auto at = ui->locate(kTestWindow, "LOCK\nON", panel());
    ASSERT_TRUE(at);
    ui->move_to(*at, panel());
    const float resting = *topmost_vertex(kBody);
    active = true;
    // Moving to the same spot draws a frame with the new `active` while the pointer stays over the
    // button.
    ui->move_to(*at, panel());
    EXPECT_FALSE(topmost_vertex(kHover));
    EXPECT_EQ(*topmost_vertex(kRed), resting + 1.0f);  // an active button rests pushed in
}
