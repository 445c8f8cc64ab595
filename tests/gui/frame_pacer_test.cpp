// What the window loop does when a background thread wakes it: whatever a frame takes from the
// channels is drawn in that frame, with a real application and real channels.
#include <imgui.h>

#include "flat_sweep.hpp"
#include "gui/frame_pacer.hpp"
#include "gui_fixture.hpp"

namespace {

// The texts as the operator saw them change: a text drawn in several frames in a row counts once.
std::vector<std::string> changes(const std::vector<std::string>& frames) {
    std::vector<std::string> seen;
    for (const std::string& text : frames)
        if (seen.empty() || seen.back() != text) seen.push_back(text);
    return seen;
}

class FramePacerTest : public GuiTest {
protected:
    FramePacerTest() {
        auto [progress_tx, progress_rx] = make_channel<std::string>();
        app->status_rx = std::move(progress_rx);
        progress.emplace(std::move(progress_tx));
        auto [command_tx, command_rx] = make_channel<LinkCommand>();
        auto [event_tx, event_rx] = make_channel<LinkEvent>();
        app->link.command_tx = std::move(command_tx);
        app->link.event_rx = std::move(event_rx);
        app->link.connected = true;
        commands.emplace(std::move(command_rx));
        events.emplace(std::move(event_tx));
        run_until_blocked();  // the frames of the start
        shown.clear();
        meters_shown.clear();
        sweeps_shown.clear();
    }

    // One wake-up of the loop at `now`. Every frame drawn is a real frame of the interface;
    // `shown` gets the status text it showed, `meters_shown` its S-meter, `sweeps_shown` the
    // scope's sweeps taken.
    void wake_at(FramePacer::Clock::time_point now) {
        pacer.wake_up(pump(*app, now), false, now, [&](bool news) {
            ImGui::SetCurrentContext(ui->context());
            ImGui::NewFrame();
            const FrameRequest request = draw_updated_frame(*app, ui->view, news);
            ImGui::Render();
            shown.push_back(app->status_text);
            meters_shown.push_back(app->state.s_meter);
            sweeps_shown.push_back(app->scope.sweeps_taken());
            return request;
        });
    }

    // What the loop does after one wake-up at `now`, until it would block again, waking up
    // whenever the pacer asks to; the time it last woke up. Waiting for the schedule's next UTC
    // minute counts as blocking: nothing else waits as long as half a minute.
    FramePacer::Clock::time_point run_until_blocked(FramePacer::Clock::time_point now = FramePacer::Clock::now()) {
        for (int wake_ups = 0; wake_ups < 10; ++wake_ups) {
            wake_at(now);
            const auto next = pacer.next_wake_up(now);
            if (!next || *next - now >= std::chrono::seconds(30)) return now;
            now = std::max(now, *next);
        }
        ADD_FAILURE() << "the loop never blocks again";
        return now;
    }

    FramePacer pacer;
    std::optional<Sender<std::string>> progress;
    std::optional<Receiver<LinkCommand>> commands;
    std::optional<Sender<LinkEvent>> events;
    std::vector<std::string> shown;
    std::vector<std::uint8_t> meters_shown;
    std::vector<std::uint64_t> sweeps_shown;
};

ScopeSweep sweep() { return flat_sweep(14'049'000, 14'099'000); }

}  // namespace

TEST_F(FramePacerTest, TwoProgressTextsSentBetweenFramesAreEachDrawn) {
    // Both wake-up requests of the download thread arrive before the loop runs: they make one.
    progress->send("Téléchargement de la grille EiBi...");
    progress->send("Import de 1200 stations...");
    run_until_blocked();
    EXPECT_EQ(changes(shown),
              (std::vector<std::string>{"Téléchargement de la grille EiBi...", "Import de 1200 stations..."}));
}

TEST_F(FramePacerTest, TheReasonOfALostLinkIsDrawnBeforeTheNextProgressText) {
    events->send(MeterRead{2, 120});
    events->send(LinkLost{kCatLostText});
    progress->send("Téléchargement de la grille EiBi...");
    progress->send("Import de 1200 stations...");
    run_until_blocked();
    // The first text and the reason are taken by the same frame, where the reason comes last.
    EXPECT_EQ(changes(shown), (std::vector<std::string>{kCatLostText, "Import de 1200 stations..."}));
    EXPECT_FALSE(app->link.connected);
}

TEST_F(FramePacerTest, AReadingThatChangesNothingShownDrawsNoFrame) {
    events->send(MeterRead{2, app->state.s_meter});
    run_until_blocked();
    EXPECT_TRUE(shown.empty());
    events->send(MeterRead{2, static_cast<std::uint8_t>(app->state.s_meter + 1)});
    run_until_blocked();
    EXPECT_FALSE(shown.empty());
}

TEST_F(FramePacerTest, ReadingsInQuickSuccessionAreDrawnOnceEachAndSettledOnceAfterTheLast) {
    using namespace std::chrono_literals;
    const auto start = FramePacer::Clock::now();
    events->send(MeterRead{2, 40});
    wake_at(start);
    wake_at(start);  // looks again at once: nothing more to draw
    EXPECT_EQ(shown.size(), 1u);

    // The next reading comes before the frame that would settle the first one.
    events->send(MeterRead{2, 80});
    wake_at(start + 20ms);
    EXPECT_EQ(shown.size(), 2u);

    run_until_blocked(start + 20ms);
    EXPECT_EQ(shown.size(), 3u) << "one frame settles the last reading";
}

// With a steady S-meter, a sweep is all that changes: in range it brings the new trace, out of
// range it brings "Hors plage" in place of the old one.
TEST_F(FramePacerTest, ASweepAloneIsDrawn) {
    ScopeSweep out_of_range = sweep();
    out_of_range.out_of_range = true;
    out_of_range.points.clear();
    app->scope.open = true;
    std::uint64_t taken = 0;
    for (const ScopeSweep& s : {sweep(), out_of_range}) {
        SCOPED_TRACE(s.out_of_range ? "out of range" : "in range");
        sweeps_shown.clear();
        events->send(s);
        run_until_blocked();
        ASSERT_FALSE(sweeps_shown.empty());
        EXPECT_EQ(sweeps_shown.front(), ++taken);
    }
}

TEST_F(FramePacerTest, WhileTheScopeStreamsMeterReadingsWaitForTheNextSweepALittleWhileAtMost) {
    using namespace std::chrono_literals;
    app->scope.open = true;
    const auto start = FramePacer::Clock::now();
    events->send(sweep());
    wake_at(start);
    wake_at(start);  // looks again at once: nothing more
    ASSERT_EQ(sweeps_shown, (std::vector<std::uint64_t>{1}));

    events->send(MeterRead{2, 90});
    wake_at(start + 20ms);
    wake_at(start + 20ms);
    EXPECT_EQ(meters_shown.size(), 1u) << "the reading waits for the sweep";
    events->send(sweep());
    wake_at(start + 67ms);
    ASSERT_EQ(meters_shown.size(), 2u);
    EXPECT_EQ(meters_shown.back(), 90u);
    EXPECT_EQ(sweeps_shown.back(), 2u);
    wake_at(start + 67ms);

    // No sweep follows this one: it is drawn all the same, soon.
    events->send(MeterRead{2, 100});
    wake_at(start + 80ms);
    wake_at(start + 80ms);
    EXPECT_EQ(meters_shown.size(), 2u);
    const auto next = pacer.next_wake_up(start + 80ms);
    ASSERT_TRUE(next);
    EXPECT_LE(*next, start + 150ms);
    wake_at(*next);
    ASSERT_EQ(meters_shown.size(), 3u);
    EXPECT_EQ(meters_shown.back(), 100u);
}
