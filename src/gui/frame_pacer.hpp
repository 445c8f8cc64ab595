#pragma once
// When the window loop draws, decided without the window: GLFW only waits for a wake-up, the
// application takes its turn (pump), and this decides from what the turn changed. Input draws a
// few frames; a delayed repaint draws when it is due; a wake-up by a background thread or by the
// application's own timers draws only when the turn changed what is shown, and one more frame a
// little later, unless another came first. While the scope streams, new meter readings alone wait
// for its next sweep (a little while at most) and are drawn with it: the two would otherwise each
// cost a frame. A turn takes at most one progress text, so that none is replaced before it was
// ever drawn.
#include <chrono>
#include <functional>
#include <optional>

#include "app/pump.hpp"
#include "gui/view.hpp"

class FramePacer {
public:
    using Clock = std::chrono::steady_clock;
    // Draws one frame whose updates were taken already (see draw_updated_frame).
    using DrawFrame = std::function<FrameRequest(bool news)>;

    // The latest time the loop should wake up: `now` to look again at once, a later time for a
    // delayed repaint or the application's next timer, nothing to block until input or a
    // background thread wakes it.
    std::optional<Clock::time_point> next_wake_up(Clock::time_point now) const;

    // Handles one wake-up at `now`, after the application's turn that returned `pumped`; `input`
    // tells whether the operator did anything since the last one. Draws at most one frame
    // through `draw`.
    void wake_up(const PumpResult& pumped, bool input, Clock::time_point now, const DrawFrame& draw);

private:
    static constexpr int kFramesAfterInput = 2;  // hover and click states settle before blocking
    static constexpr std::chrono::milliseconds kSettleDelay{250};

    bool scope_streaming(Clock::time_point now) const;

    int frames_owed_ = kFramesAfterInput;
    std::optional<Clock::time_point> repaint_at_;
    std::optional<Clock::time_point> app_due_;
    bool look_again_ = false;
    std::optional<Clock::time_point> last_sweep_;
};
