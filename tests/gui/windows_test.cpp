// Opening and closing the floating windows from the top bar, their close boxes and the gains
// window's own close request.
#include "gui_fixture.hpp"

#include <imgui_internal.h>

#include "gui/panels/floating_windows.hpp"

namespace {

// One floating window as the tests need it: the top bar label that toggles it, the title it is
// found by, and the ViewState flag that holds whether it is open. One loop can thus put the same
// checks to all the windows.
struct WindowCase {
    const char* button;
    std::string title;
    // A pointer to member, not to a value: it is applied to the current view as ui->view.*c.flag.
    bool ViewState::*flag;
};

// The table is built at each call because the wiki window's title comes from a function;
// WindowCase keeps its own copy of the title.
std::vector<WindowCase> window_cases() {
    return {
        {"Configuration COM", kCommWindowTitle, &ViewState::show_comm_window},
        {"Gérer les Mémoires", kMemoryWindowTitle, &ViewState::show_memory_window},
        {"Réglages Gains", kGainsWindowTitle, &ViewState::show_gains_window},
        {"Import/Export CSV", kCsvWindowTitle, &ViewState::show_csv_window},
        {"Mini-Wiki / Info", wiki_window_title(), &ViewState::show_wiki_window},
    };
}

}  // namespace

using WindowsTest = GuiTest;

TEST_F(WindowsTest, EachTopBarButtonOpensAndClosesItsWindow) {
    for (const WindowCase& c : window_cases()) {
        SCOPED_TRACE(c.button);
        ASSERT_TRUE(ui->click(kTopBar, c.button));
        // The click changes the flag; one more frame lets the window appear, or vanish, before its
        // visibility is checked.
        ui->frame();
        EXPECT_TRUE(ui->view.*c.flag);
        EXPECT_TRUE(ui->window_visible(c.title));

        ASSERT_TRUE(ui->click(kTopBar, c.button));
        ui->frame();
        EXPECT_FALSE(ui->view.*c.flag);
        EXPECT_FALSE(ui->window_visible(c.title));
    }
}

TEST_F(WindowsTest, CloseBoxClearsTheFlag) {
    for (const WindowCase& c : window_cases()) {
        SCOPED_TRACE(c.button);
        ui->view.*c.flag = true;
        ui->frames(2);
        // #CLOSE is the name Dear ImGui gives to the close button of a title bar. The two frames
        // before it let the window be laid out, so that there is something to click.
        ASSERT_TRUE(ui->click(c.title, "#CLOSE"));
        EXPECT_FALSE(ui->view.*c.flag);
    }
}

TEST_F(WindowsTest, GainsWindowClosesOnItsOwnRequest) {
    ui->view.show_gains_window = true;
    ui->frames(2);
    ASSERT_TRUE(ui->click(kGainsWindowTitle, "Fermer"));
    EXPECT_FALSE(ui->view.show_gains_window);
    // The button clears the flag while the window is being drawn, so the window is gone only from
    // the next frame on.
    ui->frame();
    EXPECT_FALSE(ui->window_visible(kGainsWindowTitle));
}

// This button in the central window works on the same flag as the top bar's, and like it closes
// what it opened.
TEST_F(WindowsTest, LevelsButtonOfTheReceptionColumnTogglesTheGainsWindow) {
    ASSERT_TRUE(ui->click(kCentral, "REGLAGES GAINS & PUISSANCE"));
    EXPECT_TRUE(ui->view.show_gains_window);
    ASSERT_TRUE(ui->click(kCentral, "REGLAGES GAINS & PUISSANCE"));
    EXPECT_FALSE(ui->view.show_gains_window);
}

TEST_F(WindowsTest, WindowsOpenAtTheirInitialSizes) {
    ui->view.show_wiki_window = ui->view.show_memory_window = ui->view.show_csv_window = ui->view.show_gains_window = true;
    ui->frames(3);
    const auto size = [&](const std::string& title) { return ui->find_window(title)->Size; };
    EXPECT_EQ(size(wiki_window_title()).x, 540);
    EXPECT_EQ(size(wiki_window_title()).y, 420);
    EXPECT_EQ(size(kMemoryWindowTitle).x, 650);
    EXPECT_EQ(size(kMemoryWindowTitle).y, 500);
    EXPECT_EQ(size(kCsvWindowTitle).x, 420);
    EXPECT_EQ(size(kCsvWindowTitle).y, 360);
    // Only the width is fixed by this test; the gains window's height is left free.
    EXPECT_EQ(size(kGainsWindowTitle).x, 320);
}

TEST_F(WindowsTest, ConnectButtonStaysInReachAtTheSmallestWindow) {
    // A very long port name, which would push the button past the right edge if the bar gave it
    // all the room it asks for.
    app->link.port_name = "/dev/serial/by-id/usb-Silicon_Labs_CP2102_USB_to_UART_Bridge-if00";
    // A second harness draws the same application in a window of 950 by 600, apart from the
    // fixture's own `ui`.
    UiHarness narrow(*app, ImVec2(950, 600));
    // The spaces around the label are part of the widget's identity and must be kept.
    const auto button = narrow.locate(kTopBar, " Connecter le Transceiver ");
    ASSERT_TRUE(button);
    EXPECT_LT(button->x + 60.0f, 950.0f);
}
