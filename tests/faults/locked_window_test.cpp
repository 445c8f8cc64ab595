// Another program holding memories.db's write lock while the operator works: the operation that
// runs in the frame waits out the busy timeout once (5 s) and fails with a message, the window
// draws on at once afterwards, and the download's import, on its own thread, never holds a frame.
#include <chrono>
#include <functional>

#include "app/csv_actions.hpp"
#include "app/pump.hpp"
#include "database/schedule_download.hpp"
#include "gui/panels/floating_windows.hpp"
#include "gui_fixture.hpp"
#include "local_http_server.hpp"
#include "write_lock.hpp"

namespace {

using namespace std::chrono_literals;

constexpr const char* kAdd = "➕ Ajouter à la Base";
constexpr auto kBusyTimeout = 5s;
// One busy timeout and the work around it, on a loaded machine.
constexpr auto kLongestWait = 12s;

Clock::duration time_of(const std::function<void()>& work) {
    const auto start = Clock::now();
    work();
    return Clock::now() - start;
}

// The schedule table as its backup writes it (reading goes on under another's write lock).
std::string eibi_rows() {
    EXPECT_TRUE(StationDb::export_schedule_csv("check.csv").ok());
    return read_bytes("check.csv");
}

class LockedWindowTest : public GuiTest {
protected:
    LockedWindowTest() {
        EXPECT_EQ(StationDb::import_schedule_text("kHz;\n5960;0000-2400;;CAN;KBC;E;NAm\n6070;0000-2400;;D;C292;E;Eu\n", {}),
                  "Succès ! 2 stations enregistrées.");
    }

    // A frame drawn after the wait: no storage work left over.
    void expect_quick_frame() { EXPECT_LT(time_of([&] { ui->frame(); }), 1s); }
};

TEST_F(LockedWindowTest, RefusedMemoryKeepsTheFormAndSaysWhy) {
    ui->view.show_memory_window = true;
    ui->frames(2);
    ASSERT_TRUE(ui->click(kMemoryWindowTitle, "##edit_name"));
    ui->type_text("Balise");
    ASSERT_TRUE(ui->click(kMemoryWindowTitle, "##edit_frequency"));
    ui->type_text("14,1");
    const auto memories = app->lists.memories;
    {
        const WriteLock lock;
        const auto waited = time_of([&] { ASSERT_TRUE(ui->click(kMemoryWindowTitle, kAdd)); });
        EXPECT_GE(waited, kBusyTimeout - 500ms);
        EXPECT_LT(waited, kLongestWait);
        expect_quick_frame();
    }
    EXPECT_EQ(app->status_text, "Erreur : mémoire non enregistrée (database is locked)");
    EXPECT_EQ(app->memory_form.name, "Balise");
    EXPECT_EQ(app->memory_form.frequency, "14,1");
    EXPECT_EQ(app->lists.memories, memories);
    EXPECT_EQ(StationDb::list_memories(), memories);

    // Once the other program lets go, the same click stores it.
    ASSERT_TRUE(ui->click(kMemoryWindowTitle, kAdd));
    EXPECT_EQ(app->lists.memories.size(), memories.size() + 1);
    EXPECT_EQ(app->memory_form.name, "");
}

TEST_F(LockedWindowTest, ScheduleRestoreSaysTheDatabaseIsLocked) {
    ui->view.show_csv_window = true;
    ui->frames(2);
    ASSERT_TRUE(ui->click(kCsvWindowTitle, "Exporter##eibi"));
    ASSERT_EQ(app->csv.status, "EiBi exportée !");
    ASSERT_TRUE(StationDb::import_schedule_text("kHz;\n9900;0000-2400;;USA;VOA;E;Af\n", {}).starts_with("Succès"));
    const auto before = eibi_rows();
    {
        const WriteLock lock("BEGIN EXCLUSIVE");
        const auto waited = time_of([&] { ASSERT_TRUE(ui->click(kCsvWindowTitle, "Importer##eibi")); });
        EXPECT_GE(waited, kBusyTimeout - 500ms);
        EXPECT_LT(waited, kLongestWait);
        expect_quick_frame();
    }
    EXPECT_EQ(app->csv.status, "\tErreur : database is locked");
    EXPECT_EQ(eibi_rows(), before);
}

TEST_F(LockedWindowTest, DownloadedScheduleWaitsOnItsOwnThreadWhileTheWindowDraws) {
    const LocalHttpServer server(CannedReply(200, "kHz;\n9900;0000-2400;;USA;VOA;E;Af\n"));
    ASSERT_TRUE(StationDb::save_settings({{"eibi_host", server.host()}}));
    const auto before = eibi_rows();
    Clock::duration slowest{};
    {
        const WriteLock lock;
        app->start_schedule_download();
        const auto deadline = Clock::now() + kLongestWait;
        while (Clock::now() < deadline && !app->status_text.starts_with("Erreur"))
            slowest = std::max(slowest, time_of([&] { ui->frame(); }));
    }
    EXPECT_EQ(app->status_text, "Erreur : memories.db verrouillé.");
    EXPECT_LT(slowest, 1s);
    EXPECT_EQ(eibi_rows(), before);
}

TEST_F(LockedWindowTest, SettingsAtExitWaitOnceAndLeaveTheTable) {
    app->on_exit();
    const SettingsMap saved = StationDb::load_settings();
    app->set_frequency(3'650'000);
    {
        const WriteLock lock;
        const auto waited = time_of([&] { app->on_exit(); });
        EXPECT_GE(waited, kBusyTimeout - 500ms);
        EXPECT_LT(waited, kLongestWait);
    }
    EXPECT_EQ(StationDb::load_settings(), saved);
}

}  // namespace
