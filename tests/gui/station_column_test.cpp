// The station column driven like an operator: tabs, band buttons, schedule search and download,
// probable stations with their on-air marks, clicks and web search.
#include "gui_fixture.hpp"

#include <imgui_internal.h>

#include <thread>

#include "draw_probe.hpp"
#include "gui/panels/station_pages.hpp"

namespace {

constexpr const char* kPanelWindow = "probable stations test";
const ImU32 kOnAirGreen = IM_COL32(0, 255, 0, 255);

EibiStation station(std::uint64_t hz, const char* name, const char* time) {
    EibiStation s;
    s.frequency = hz;
    s.station = name;
    s.time = time;
    return s;
}

}  // namespace

class StationColumnTest : public GuiTest {
protected:
    StationColumnTest() {
        AppServices services = test_services();
        // Stands in for the schedule lookup: entries up to 2,000 Hz away on either side, limits
        // included. Both comparisons add instead of subtracting, since an unsigned difference
        // could wrap below zero. The list is read at each call, so a test may change it.
        services.stations_near = [this](std::uint64_t hz) {
            std::vector<EibiStation> near;
            for (const EibiStation& s : schedule)
                if (s.frequency + 2'000 >= hz && s.frequency <= hz + 2'000) near.push_back(s);
            return near;
        };
        // Notes each searched text and returns the same single station whatever was asked, so
        // tests can count searches and still have a result to click.
        services.search_stations = [this](std::string_view text, std::uint64_t) {
            searches.emplace_back(text);
            return std::vector<EibiStation>{station(9'900'000, "Found", "0000-2400")};
        };
        services.open_url = [this](const std::string& url) { opened.push_back(url); };
        // The order matters: the interface is built on the new app, and the link must be attached
        // to that app and not to the one it replaces.
        app.emplace(services);
        ui.emplace(*app);
        link.attach(*app);
        // Drops searches made during the set-up, so a test sees only those it causes itself.
        searches.clear();
    }

    std::vector<LinkCommand> sent() { return link.sent(); }

    // The probable-stations panel alone, in a window of its own, at a chosen UTC time.
    std::function<void()> panel(UtcTime utc) {
        // The time is captured by value, so each returned function keeps drawing at its own time
        // of day.
        return [this, utc] {
            ImGui::SetNextWindowPos(ImVec2(300, 100));
            ImGui::SetNextWindowSize(ImVec2(500, 500));
            ImGui::Begin(kPanelWindow, nullptr, ImGuiWindowFlags_NoDecoration);
            draw_probable_stations(*app, utc);
            ImGui::End();
        };
    }

    // The panel's rows sit in its scroll area, a child window of the test window.
    std::string rows_window() const { return ui->child_window(kPanelWindow, "##probable_stations"); }
    // The selected page sits in the station column's scroll area.
    std::string page() const { return ui->child_window(kCentral, "##station_page"); }

    std::optional<ImVec2> locate_row(const std::string& label, const std::function<void()>& draw) {
        // The rows' child window exists only once the panel has drawn something in it, so frames
        // are run before its name and ids are looked up.
        ui->frames(2, draw);
        return ui->locate_id(rows_window(), ui->id_of(rows_window(), label), draw);
    }

    std::size_t on_air_marks(UtcTime utc) {
        ui->frames(2, panel(utc));
        // A green mark is one glyph: four vertices.
        return vertices_of(*ui->find_window(rows_window())->DrawList, kOnAirGreen).size() / 4;
    }

    // One station on the air all day and one whose hours cross midnight, 2,000 Hz apart. At
    // 6,071,000 Hz both are within reach.
    std::vector<EibiStation> schedule = {station(6'070'000, "Radio Test", "0000-2400"),
                                         station(6'072'000, "Night Owl", "2300-0100")};
    std::vector<std::string> searches;
    std::vector<std::string> opened;
    FakeLink link;
};

TEST_F(StationColumnTest, TabsChooseThePage) {
    // ImGui builds the id from ### onwards, so the visible text has no part in it. The tabs are
    // clicked from last to first, so the second and third clicks each have to change the page.
    ASSERT_TRUE(ui->click(kCentral, "EIBI###tab2"));
    EXPECT_EQ(ui->view.side_tab, 2);
    ASSERT_TRUE(ui->click(kCentral, "MEM.###tab1"));
    EXPECT_EQ(ui->view.side_tab, 1);
    ASSERT_TRUE(ui->click(kCentral, "BANDES ###tab0"));
    EXPECT_EQ(ui->view.side_tab, 0);
}

TEST_F(StationColumnTest, BandButtonsTuneInTheirMode) {
    app->set_frequency(10'100'000);
    // Empties the list of the command left by set_frequency, so that the next check sees only what
    // the button sends.
    sent();
    ASSERT_TRUE(ui->click(page(), "30m"));
    // Already there: only the mode goes out.
    EXPECT_EQ(sent(), (std::vector<LinkCommand>{SetMode{Mode::cw, 1}, SetDataMode{false}}));

    // Switches to the second VFO by hand. The band button must now change that VFO's fields, and
    // the first must keep its 30 m frequency and mode.
    app->state.active_vfo = 1;
    app->state.load_active_vfo();
    ASSERT_TRUE(ui->click(page(), "CB C19"));
    EXPECT_EQ(app->state.frequency_b, 27'185'000u);
    EXPECT_EQ(app->state.mode_b, Mode::am);
    EXPECT_EQ(app->state.frequency_a, 10'100'000u);
    EXPECT_EQ(app->state.mode_a, Mode::cw);
}

TEST_F(StationColumnTest, ScheduleSearchRunsOnlyOnTheButtonOrEnter) {
    ui->view.side_tab = 2;
    ASSERT_TRUE(ui->click(page(), "##schedule_search"));
    ui->type_text("BBC");
    // Several frames pass with the text in place, which shows that typing alone starts no search
    // even though the text is already stored.
    ui->frames(3);
    EXPECT_TRUE(searches.empty());
    EXPECT_EQ(app->lists.search_text, "BBC");

    ui->tap_key(ImGuiKey_Enter);
    EXPECT_EQ(searches, std::vector<std::string>{"BBC"});
    // The button searches again although the text has not changed, so the count goes from one to
    // two.
    ASSERT_TRUE(ui->click(page(), "🔍"));
    EXPECT_EQ(searches.size(), 2u);
}

TEST_F(StationColumnTest, ClickingASearchResultTunesInAm) {
    ui->view.side_tab = 2;
    // Fills the result list through the replaced search, which gives the page its row ##result0 to
    // click.
    app->refresh_lookups();
    ASSERT_TRUE(ui->click(page(), "##result0"));
    EXPECT_EQ(app->state.frequency, 9'900'000u);
    EXPECT_EQ(app->state.mode, Mode::am);
}

TEST_F(StationColumnTest, DownloadButtonGivesWayToASpinnerForTheRestOfTheRun) {
    // A schedule host that refuses at once, on this machine: the test reaches nothing else.
    ASSERT_TRUE(StationDb::save_settings({{"eibi_host", "127.0.0.1:9"}}).ok());
    ui->view.side_tab = 2;
    ASSERT_TRUE(ui->click(page(), "📥 Télécharger"));
    EXPECT_TRUE(app->status_rx);
    // Waits until the status no longer begins with the ready text. The wait is bounded at 200
    // turns of 10 ms, about two seconds plus drawing time, so a stuck download cannot hang the
    // test.
    for (int i = 0; i < 200 && app->status_text.rfind("Prêt", 0) == 0; ++i) {
        ui->frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // A few more frames after the status has changed: the button must still be missing, even
    // though the attempt is over.
    ui->frames(5);
    EXPECT_FALSE(ui->locate(page(), "📥 Télécharger"));
}

TEST_F(StationColumnTest, NearbyMemoriesThenScheduleEntries) {
    MemoryRecord memory;
    memory.name = "Ma mémoire";
    // 1,500 Hz from the tuned frequency, near enough to be listed along with both schedule
    // entries.
    memory.frequency = 6'071'500;
    app->lists.memories = {memory};
    app->set_frequency(6'070'000);
    EXPECT_TRUE(locate_row("##memory0", panel({12, 0})));
    EXPECT_TRUE(locate_row("##station0", panel({12, 0})));
    EXPECT_TRUE(locate_row("##station1", panel({12, 0})));

    app->set_frequency(6'072'001);  // 6 070 000 Hz drops out of the list
    // 6,070,000 + 2,000 falls one short of 6,072,001, so only the second station stays. The list
    // is read directly, without drawing a frame.
    EXPECT_EQ(app->lists.probable_stations.size(), 1u);
    EXPECT_EQ(app->lists.probable_stations[0].station, "Night Owl");
}

TEST_F(StationColumnTest, OnAirMarksFollowTheClock) {
    app->set_frequency(6'071'000);
    EXPECT_EQ(on_air_marks({23, 59}), 2u);  // all day, and 23:00-01:00
    EXPECT_EQ(on_air_marks({0, 30}), 2u);
    // One minute after the night station's closing time only the all-day station keeps its mark.
    EXPECT_EQ(on_air_marks({1, 1}), 1u);
}

TEST_F(StationColumnTest, TheWindowFollowsTheProgramsClockAndWakesWhenTheMinuteTurns) {
    app->set_frequency(6'071'000);
    // The fixture's clock starts at 08:00 UTC, so eight hours earlier is midnight and the times
    // below can be counted from it.
    const std::int64_t midnight = wall_seconds - 8 * 3600;
    wall_seconds = midnight - 31;  // 23:59:29
    // From 23:59:29 the next minute is 31 seconds away, and the window must ask to be drawn again
    // exactly then.
    EXPECT_EQ(ui->frame().repaint_after, std::chrono::seconds(31));
    ui->frame();
    const std::string rows = ui->child_window(kCentral, "##probable_stations");
    ASSERT_TRUE(ui->find_window(rows));
    EXPECT_EQ(vertices_of(*ui->find_window(rows)->DrawList, kOnAirGreen).size() / 4, 2u);

    wall_seconds = midnight + 3600 + 60;  // 01:01:00, when the night station is off the air
    // Exactly on a minute the wait is a full 60 seconds, not zero, which would ask for a redraw at
    // once.
    EXPECT_EQ(ui->frame().repaint_after, std::chrono::seconds(60));
    ui->frame();
    EXPECT_EQ(vertices_of(*ui->find_window(rows)->DrawList, kOnAirGreen).size() / 4, 1u);
}

TEST_F(StationColumnTest, NothingNearby) {
    app->set_frequency(4'500'000);
    ui->frames(2, panel({12, 0}));
    // With no entry near, the panel does not even open its scroll area, so there is no child
    // window to find.
    EXPECT_FALSE(ui->find_window(rows_window()));
}

TEST_F(StationColumnTest, RowClickTunesAndTheInfoButtonSearchesTheWeb) {
    app->set_frequency(6'071'000);
    sent();
    // The icon stands before ### and so plays no part in the id, which still differs from that of
    // the row ##station0.
    const auto info = locate_row("ℹ####station0", panel({12, 0}));
    ASSERT_TRUE(info);
    ui->click_at(*info, panel({12, 0}));
    // The search joins the station's name, its frequency in kHz and the unit, with a plus sign for
    // each space: 6,070,000 Hz becomes 6070.
    EXPECT_EQ(opened, std::vector<std::string>{"https://www.google.com/search?q=Radio+Test+6070+kHz"});
    EXPECT_EQ(app->state.frequency, 6'071'000u);  // the info button is not its row

    const auto row = locate_row("##station1", panel({12, 0}));
    ASSERT_TRUE(row);
    ui->click_at(*row, panel({12, 0}));
    EXPECT_EQ(app->state.frequency, 6'072'000u);
    EXPECT_EQ(app->state.mode, Mode::am);
    // The frequency goes out first, then the mode with its filter, then data mode off. Nothing
    // precedes them, so the click on the info button sent no command.
    EXPECT_EQ(sent(), (std::vector<LinkCommand>{SetFrequency{6'072'000}, SetMode{Mode::am, 1}, SetDataMode{false}}));
}
