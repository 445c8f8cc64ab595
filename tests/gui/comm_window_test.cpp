// The serial settings window.
#include "gui_fixture.hpp"

#include "common/utf8.hpp"
#include "draw_probe.hpp"
#include "gui/panels/floating_windows.hpp"
#include "gui/widgets/panel_fonts.hpp"

namespace {

struct Glyph {
    char32_t character;
    ImU32 colour;
};

// The glyphs a draw list holds inside `area`, in drawing order; spaces leave none. Each glyph is
// known by its place in the font atlas (the top-left corner of its quad).
std::vector<Glyph> glyphs_in(const ImDrawList& list, const ImRect& area = kEverywhere) {
    const ImFont* font = panel_fonts().body;
    std::vector<Glyph> found;
    for (const ImDrawVert& v : list.VtxBuffer) {
        if (!area.Contains(v.pos)) continue;
        for (const ImFontGlyph& glyph : font->Glyphs)
            if (glyph.Visible && v.uv.x == glyph.U0 && v.uv.y == glyph.V0) found.push_back({glyph.Codepoint, v.col});
    }
    return found;
}

std::string text_of(const std::vector<Glyph>& glyphs) {
    std::string text;
    for (const Glyph& glyph : glyphs) append_utf8(text, glyph.character);
    return text;
}

// The text on the closed face of a drop-down list whose centre is `centre`.
std::string face_text(UiHarness& ui, ImVec2 centre) {
    const float half_height = ImGui::GetFrameHeight() * 0.5f;
    const ImRect face(centre.x - 75.0f, centre.y - half_height, centre.x + 75.0f, centre.y + half_height);
    return text_of(glyphs_in(*ui.find_window(kCommWindowTitle)->DrawList, face));
}

constexpr const char* kListPopup = "##Combo_00";

}  // namespace

using CommWindowTest = GuiTest;

TEST_F(CommWindowTest, TypedPortNameIsUsedAsIs) {
    ui->view.show_comm_window = true;
    ui->frames(2);
    ASSERT_TRUE(ui->click(kCommWindowTitle, "##port_manual"));
    ui->tap_key(ImGuiKey_End);
    ui->tap_key(ImGuiKey_Backspace);
    ui->type_text("9");
    EXPECT_EQ(app->link.port_name, "COM9");
}

TEST_F(CommWindowTest, TypedPortNameShowsOnTheListFaceInTheSameFrame) {
    ui->view.show_comm_window = true;
    const auto list = ui->locate(kCommWindowTitle, "##port_cb");
    ASSERT_TRUE(list);
    EXPECT_EQ(face_text(*ui, *list), "COM3");
    ASSERT_TRUE(ui->click(kCommWindowTitle, "##port_manual"));
    ui->tap_key(ImGuiKey_End);
    ui->tap_key(ImGuiKey_Backspace);
    ui->type_text("9");  // one frame takes the character and draws
    EXPECT_EQ(face_text(*ui, *list), "COM9");
}

TEST_F(CommWindowTest, EmptyPortListSaysSoAndKeepsTheName) {
    ui->view.show_comm_window = true;
    ASSERT_TRUE(ui->click(kCommWindowTitle, "##port_cb"));
    ASSERT_TRUE(ui->window_visible(kListPopup));
    EXPECT_EQ(text_of(glyphs_in(*ui->find_window(kListPopup)->DrawList)), "Aucunportdétecté.");
    EXPECT_EQ(app->link.port_name, "COM3");
}

TEST_F(CommWindowTest, RefreshFindsNewPortsWithoutChangingTheChoice) {
    AppServices services;
    int calls = 0;
    services.list_ports = [&calls] {
        return ++calls == 1 ? std::vector<std::string>{} : std::vector<std::string>{"/dev/ttyUSB0"};
    };
    app.emplace(services);
    ui->view.show_comm_window = true;
    ui->frames(2);
    ASSERT_TRUE(ui->click(kCommWindowTitle, "Rafraîchir"));
    EXPECT_EQ(app->link.available_ports, (std::vector<std::string>{"/dev/ttyUSB0"}));
    EXPECT_EQ(app->link.port_name, "COM3");
}

// A speed outside the list (restored from the settings) is shown on the face, and no entry of
// the opened list is marked as chosen.
TEST_F(CommWindowTest, SpeedOutsideTheListIsShownButNotSelected) {
    const std::pair<std::uint32_t, bool> cases[] = {{1200, false}, {115200, true}};
    for (const auto& [speed, listed] : cases) {
        SCOPED_TRACE(speed);
        app->link.baud_rate = speed;
        ui.emplace(*app);
        ui->view.show_comm_window = true;
        const auto list = ui->locate(kCommWindowTitle, "##baud_cb");
        ASSERT_TRUE(list);
        EXPECT_EQ(face_text(*ui, *list), std::to_string(speed));
        ui->click_at(*list);
        ui->frame();  // an opened list sizes itself in its first frame and shows in the next
        ASSERT_TRUE(ui->window_visible(kListPopup));
        const ImU32 selected = ImGui::GetColorU32(ImGuiCol_Header);
        EXPECT_EQ(colour_bounds(*ui->find_window(kListPopup)->DrawList, selected).has_value(), listed);
    }
}

TEST_F(CommWindowTest, ConnectedGreysTheControlsAndAsksToDisconnect) {
    const ImU32 orange = IM_COL32(255, 150, 0, 255);
    ui->view.show_comm_window = true;
    for (const bool connected : {false, true}) {
        SCOPED_TRACE(connected);
        app->link.connected = connected;
        ui->frames(2);
        const ImGuiWindow* window = ui->find_window(kCommWindowTitle);
        // The serial settings only: no title bar, nor the options below them that stay open.
        ImRect serial_part = window->InnerRect;
        const auto options = ui->locate(kCommWindowTitle, "Reconnexion automatique");
        ASSERT_TRUE(options);
        serial_part.Max.y = options->y - ImGui::GetFrameHeight() * 0.5f;
        const std::vector<Glyph> glyphs = glyphs_in(*window->DrawList, serial_part);
        std::string notice;
        int full_strength = 0;
        for (const Glyph& glyph : glyphs) {
            if (glyph.colour == orange) append_utf8(notice, glyph.character);
            else if ((glyph.colour >> IM_COL32_A_SHIFT) == 255) ++full_strength;
        }
        EXPECT_EQ(notice, connected ? "Veuillezvousdéconnecterpourmodifiercesparamètres." : "");
        EXPECT_EQ(full_strength > 0, !connected);
    }
}

TEST_F(CommWindowTest, ControlsIgnoreInputWhileConnected) {
    int enumerations = 0;
    AppServices services;
    services.list_ports = [&enumerations] {
        ++enumerations;
        return std::vector<std::string>{"/dev/ttyUSB0"};
    };
    app.emplace(services);
    ui->view.show_comm_window = true;
    const auto field = ui->locate(kCommWindowTitle, "##port_manual");
    const auto refresh = ui->locate(kCommWindowTitle, "Rafraîchir");
    const auto speeds = ui->locate(kCommWindowTitle, "##baud_cb");
    ASSERT_TRUE(field && refresh && speeds);
    app->link.connected = true;
    ui->click_at(*field);
    ui->type_text("X");
    ui->click_at(*refresh);
    ui->click_at(*speeds);
    EXPECT_EQ(app->link.port_name, "/dev/ttyUSB0");
    EXPECT_EQ(enumerations, 1);
    EXPECT_FALSE(ui->window_visible(kListPopup));
}

namespace {

// Both servers' lines while neither listens.
constexpr const char* kBothStopped = "ServeurarrêtéServeurarrêté";

// The text of the comm window's glyphs drawn in `colour`.
std::string text_in_colour(UiHarness& ui, ImU32 colour) {
    std::string found;
    for (const Glyph& glyph : glyphs_in(*ui.find_window(kCommWindowTitle)->DrawList))
        if (glyph.colour == colour) append_utf8(found, glyph.character);
    return found;
}

}  // namespace

TEST_F(CommWindowTest, PortsShowTheirDescriptionAndTheRadioIsPreselected) {
    AppServices services;
    services.list_ports = [] { return std::vector<std::string>{"/dev/ttyS0", "/dev/ttyUSB1"}; };
    services.describe_port = [](const std::string& name) {
        return name == "/dev/ttyUSB1" ? std::string("IC-7300 12001234") : std::string();
    };
    app.emplace(services);
    ui->view.show_comm_window = true;
    const auto list = ui->locate(kCommWindowTitle, "##port_cb");
    ASSERT_TRUE(list);
    EXPECT_EQ(face_text(*ui, *list), "/dev/ttyUSB1");
    ui->click_at(*list);
    ui->frame();  // the list fits its width to its longest entry
    ASSERT_TRUE(ui->window_visible(kListPopup));
    EXPECT_EQ(text_of(glyphs_in(*ui->find_window(kListPopup)->DrawList)), "/dev/ttyS0/dev/ttyUSB1—IC-730012001234");
}

TEST_F(CommWindowTest, NetworkServerIsTurnedOnMovedAndOffFromTheWindow) {
    const ImU32 green = IM_COL32(0, 230, 118, 255);
    const ImU32 grey = IM_COL32(160, 160, 160, 255);
    ui->view.show_comm_window = true;
    app->rig.settings.port = "0";  // any free port: the window shows which
    ui->frames(2);
    EXPECT_EQ(text_in_colour(*ui, grey), kBothStopped);

    ASSERT_TRUE(ui->click(kCommWindowTitle, "Serveur rigctl actif"));
    ASSERT_NE(app->rig.server(), nullptr);
    const std::string first_port = std::to_string(app->rig.server()->port());
    ui->frames(2);
    EXPECT_EQ(text_in_colour(*ui, green), "Écoutesur127.0.0.1:" + first_port + "—0client");
    EXPECT_EQ(text_in_colour(*ui, grey), "Serveurarrêté") << "the browser's server";

    // Another port typed in: written and used once the field is left.
    ASSERT_TRUE(ui->click(kCommWindowTitle, "##rigctl_port"));
    ui->tap_key(ImGuiKey_End);
    ui->tap_key(ImGuiKey_Backspace);
    ui->type_text("0");
    EXPECT_EQ(app->rig.server()->port(), std::stoi(first_port));
    ui->tap_key(ImGuiKey_Enter);
    ASSERT_NE(app->rig.server(), nullptr);
    EXPECT_EQ(StationDb::load_settings().at("rigctl_port"), "0");

    ASSERT_TRUE(ui->click(kCommWindowTitle, "Serveur rigctl actif"));
    EXPECT_EQ(app->rig.server(), nullptr);
    ui->frames(2);
    EXPECT_EQ(text_in_colour(*ui, grey), kBothStopped);
    EXPECT_EQ(StationDb::load_settings().at("rigctl_enabled"), "0");
}

// On this machine's own address the page needs no token; on another one (127.0.0.2 stands for the
// network) its link carries one, made and kept, and "Nouveau jeton" replaces it.
TEST_F(CommWindowTest, BrowserAccessIsTurnedOnAndItsLinkCarriesATokenOffTheLoopback) {
    const ImU32 green = IM_COL32(0, 230, 118, 255);
    ui->view.show_comm_window = true;
    app->web.settings.port = "0";
    ui->frames(2);
    ASSERT_TRUE(ui->click(kCommWindowTitle, "Serveur web actif"));
    ASSERT_NE(app->web.server(), nullptr);
    std::string port = std::to_string(app->web.server()->settings().port);
    ui->frames(2);
    EXPECT_EQ(text_in_colour(*ui, green), "Écoutesur127.0.0.1:" + port + "—0page");
    EXPECT_TRUE(ui->locate(kCommWindowTitle, "http://127.0.0.1:" + port + "/"));
    EXPECT_FALSE(ui->locate(kCommWindowTitle, "Nouveau jeton"));
    EXPECT_EQ(StationDb::load_settings().at("web_enabled"), "1");
    EXPECT_EQ(StationDb::load_settings().count("web_token"), 0u);

    ASSERT_TRUE(ui->click(kCommWindowTitle, "##web_address"));
    ui->tap_key(ImGuiKey_End);
    ui->tap_key(ImGuiKey_Backspace);
    ui->type_text("2");
    ui->tap_key(ImGuiKey_Enter);
    ASSERT_NE(app->web.server(), nullptr);
    port = std::to_string(app->web.server()->settings().port);
    const std::string token = StationDb::load_settings().at("web_token");
    EXPECT_EQ(token.size(), 32u);
    EXPECT_EQ(StationDb::load_settings().at("web_address"), "127.0.0.2");
    ui->frames(2);
    EXPECT_TRUE(ui->locate(kCommWindowTitle, "http://127.0.0.2:" + port + "/?t=" + token));

    ASSERT_TRUE(ui->click(kCommWindowTitle, "Nouveau jeton"));
    EXPECT_NE(StationDb::load_settings().at("web_token"), token);
    ASSERT_TRUE(ui->click(kCommWindowTitle, "Serveur web actif"));
    EXPECT_EQ(app->web.server(), nullptr);
    EXPECT_EQ(StationDb::load_settings().at("web_enabled"), "0");
}

TEST_F(CommWindowTest, ReconnectionOptionIsWrittenWhenTicked) {
    ui->view.show_comm_window = true;
    ASSERT_TRUE(ui->click(kCommWindowTitle, "Reconnexion automatique"));
    EXPECT_TRUE(app->link.auto_reconnect);
    EXPECT_EQ(StationDb::load_settings().at("auto_reconnect"), "1");
}

// A limit set outside the list (a few seconds) shows on the face; a choice from the list is kept,
// written under its own key and handed to the link.
TEST_F(CommWindowTest, TransmitLimitIsChosenFromTheListAndWritten) {
    ui->view.show_comm_window = true;
    app->transmission.limit_seconds = 3;
    FakeLink link;
    link.attach(*app);
    const auto list = ui->locate(kCommWindowTitle, "##tx_timeout_cb");
    ASSERT_TRUE(list);
    EXPECT_EQ(face_text(*ui, *list), "3s");
    ui->click_at(*list);
    ui->frame();  // the list fits its width to its longest entry
    ASSERT_TRUE(ui->window_visible(kListPopup));
    EXPECT_EQ(text_of(glyphs_in(*ui->find_window(kListPopup)->DrawList)),
              "Désactivé1min2min3min5min10min15min30min");
    ASSERT_TRUE(ui->click(kListPopup, "10 min"));
    EXPECT_EQ(app->transmission.limit_seconds, 600u);
    EXPECT_EQ(StationDb::load_settings().at("tx_timeout_s"), "600");
    EXPECT_EQ(link.sent(), std::vector<LinkCommand>{SetTransmitLimit{600}});
}
