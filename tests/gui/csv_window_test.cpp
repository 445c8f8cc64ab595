// The CSV backup window driven by clicks: the buttons, the path fields and the status line.
#include "gui_fixture.hpp"

#include <algorithm>

#include "common/text_file.hpp"
#include "draw_probe.hpp"
#include "gui/panels/floating_windows.hpp"

namespace {

// Drives the CSV window through simulated clicks and reads the results from the application's own
// state. The table below gives each section's id and the exact status its two buttons must leave,
// so one loop can run the same steps for every section. Tests press a button by its text and
// section, then compare the status line and the lists or settings that the import changed. Files
// are named by relative path, and an import with no path typed reads the section's default file,
// such as settings_backup.csv.
struct Section {
    const char* id;
    const char* exported;
    const char* imported;
};

const Section kSections[] = {
    {"settings", "Réglages exportés !", "Réglages importés !"},
    {"memories", "Mémoires exportées !", "Mémoires restaurées !"},
    {"eibi", "EiBi exportée !", "EiBi importée !"},
};

// Dear ImGui hides what follows ## but counts it in the widget's identity, so "Exporter##settings"
// and "Exporter##eibi" are two buttons with the same caption. An empty text gives "##settings", a
// field without a visible label.
std::string labelled(const char* text, const char* section) { return std::string(text) + "##" + section; }

class CsvWindowTest : public GuiTest {
protected:
    CsvWindowTest() { ui->view.show_csv_window = true; }

    bool press(const char* button, const char* section) {
        return ui->click(kCsvWindowTitle, labelled(button, section));
    }

    // Replaces the text of a section's path field as the operator would.
    void type_path(const char* section, const std::string& path) {
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(ui->click(kCsvWindowTitle, labelled("", section)));
        ui->hold_ctrl(true);  // Ctrl+A selects the whole text
        ui->tap_key(ImGuiKey_A);
        ui->hold_ctrl(false);
        ui->tap_key(ImGuiKey_Backspace);
        if (!path.empty()) ui->type_text(path);
        ui->tap_key(ImGuiKey_Enter);
    }
};

}  // namespace

TEST_F(CsvWindowTest, EachButtonReportsItsOutcome) {
    for (const Section& s : kSections) {
        SCOPED_TRACE(s.id);
        // Export comes first: it writes the file that the import then reads.
        ASSERT_TRUE(press("Exporter", s.id));
        EXPECT_EQ(app->csv.status, s.exported);
        ASSERT_TRUE(press("Importer", s.id));
        EXPECT_EQ(app->csv.status, s.imported);
    }
}

TEST_F(CsvWindowTest, UnreadablePathsShowTheSystemsMessage) {
    for (const Section& s : kSections) {
        SCOPED_TRACE(s.id);
        for (const std::string path : {"", "absent.csv"}) {
            type_path(s.id, path);
            ASSERT_TRUE(press("Importer", s.id));
            EXPECT_EQ(app->csv.status, "\tErreur : No such file or directory") << path;
        }
    }
    EXPECT_EQ(app->csv.memories_path, "absent.csv");
}

TEST_F(CsvWindowTest, OversizedFileIsRefusedOnTheStatusLine) {
    write_bytes("huge.csv", "h\n");
    // The header line is stretched to one byte past the limit, the smallest size that must be
    // refused.
    std::filesystem::resize_file("huge.csv", kMaxTextFileBytes + 1);
    type_path("memories", "huge.csv");
    const std::vector<MemoryRecord> memories = app->lists.memories;
    ASSERT_TRUE(press("Importer", "memories"));
    EXPECT_EQ(app->csv.status, "\tErreur : le fichier dépasse 64 Mio");
    EXPECT_EQ(app->lists.memories, memories);
}

TEST_F(CsvWindowTest, SettingsRestoreRetunesTheApplication) {
    write_bytes("settings_backup.csv", "key;value\nfrequency;7100000\ntx_lock;true\nbaud_rate;9600x\n");
    // The lock starts on, so finding it off afterwards can only come from the import, even though
    // the file's row says true.
    app->tx_lock = true;
    ASSERT_TRUE(press("Importer", "settings"));
    EXPECT_EQ(app->csv.status, "Réglages importés !");
    EXPECT_EQ(app->state.frequency, 7'100'000u);
    EXPECT_FALSE(app->tx_lock);
    // "9600x" is not a whole number: its leading 9600 must not be taken, and the import still
    // reports success.
    EXPECT_EQ(app->link.baud_rate, 115200u);
}

TEST_F(CsvWindowTest, MemoriesRestoreReloadsTheList) {
    ASSERT_TRUE(press("Exporter", "memories"));
    const std::vector<MemoryRecord> before = app->lists.memories;
    const auto by_id = [](const MemoryRecord& a, const MemoryRecord& b) { return a.id < b.id; };
    // Needs at least one memory in the list, since the largest element is dereferenced.
    const std::int32_t last_id = std::max_element(before.begin(), before.end(), by_id)->id;
    app->lists.memories.clear();
    ASSERT_TRUE(press("Importer", "memories"));
    ASSERT_EQ(app->lists.memories.size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(app->lists.memories[i].name, before[i].name);
        EXPECT_GT(app->lists.memories[i].id, last_id);  // the same list in new rows
    }
}

TEST_F(CsvWindowTest, ScheduleRestoreRefreshesTheProbableStationsAtOnce) {
    // 0000-2400 spans the whole day, so the result does not depend on when the test runs.
    write_bytes("eibi_backup.csv", "frequency;station;time;language;target\n14074500;Balise;0000-2400;E;Eu\n");
    ASSERT_TRUE(press("Importer", "eibi"));
    ASSERT_EQ(app->lists.probable_stations.size(), 1u);
    EXPECT_EQ(app->lists.probable_stations.front().station, "Balise");
}

TEST_F(CsvWindowTest, ContentFitsTheWindowWithItsColours) {
    ui->frames(3);
    const ImGuiWindow* window = ui->find_window(kCsvWindowTitle);
    ASSERT_TRUE(window);
    // No scroll range means that the content needs no more height than the window has.
    EXPECT_EQ(window->ScrollMax.y, 0.0f);
    const ImRect inside(window->Pos, ImVec2(window->Pos.x + window->Size.x, window->Pos.y + window->Size.y));
    const auto heading = colour_bounds(*window->DrawList, IM_COL32(100, 200, 255, 255));
    const auto status = colour_bounds(*window->DrawList, IM_COL32(255, 255, 0, 255));
    ASSERT_TRUE(heading && status);
    EXPECT_TRUE(inside.Contains(*heading));
    EXPECT_TRUE(inside.Contains(*status));
    // y grows downwards: the heading ends above where the status begins.
    EXPECT_LT(heading->Max.y, status->Min.y);
}
