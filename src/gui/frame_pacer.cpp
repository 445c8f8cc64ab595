#include "gui/frame_pacer.hpp"

#include <algorithm>

#include "app/scope_state.hpp"

// Sweeps come only while the scope is shown.
bool FramePacer::scope_streaming(Clock::time_point now) const { return last_sweep_ && now - *last_sweep_ < kSweepGap; }

std::optional<FramePacer::Clock::time_point> FramePacer::next_wake_up(Clock::time_point now) const {
    if (frames_owed_ > 0 || look_again_) return now;
    if (repaint_at_ && app_due_) return std::min(*repaint_at_, *app_due_);
    return repaint_at_ ? repaint_at_ : app_due_;
}

void FramePacer::wake_up(const PumpResult& pumped, bool input, Clock::time_point now, const DrawFrame& draw) {
    if (input) frames_owed_ = kFramesAfterInput + 1;
    const bool due = repaint_at_ && now >= *repaint_at_;
    look_again_ = false;
    app_due_ = pumped.next_run;

    if (pumped.sweep_taken) last_sweep_ = now;
    if (frames_owed_ == 0 && !due) {
        const bool nothing_shows = pumped.shown == ShownChange::none;
        const bool meters_wait = pumped.shown == ShownChange::meters && scope_streaming(now);
        if (nothing_shows || meters_wait) {
            // Woken for nothing that shows yet. Wake-ups can merge, so when something was taken,
            // more may be waiting behind it.
            look_again_ = pumped.taken;
            if (meters_wait) {
                const Clock::time_point latest = now + kMeterWaitForSweep;
                repaint_at_ = repaint_at_ ? std::min(*repaint_at_, latest) : latest;
            }
            return;
        }
    }

    const FrameRequest request = draw(pumped.taken);
    if (frames_owed_ > 0) --frames_owed_;
    repaint_at_.reset();
    if (request.repaint_after) repaint_at_ = now + *request.repaint_after;
    if (request.repaint_now) {
        // More may wait behind what this frame took: look at once, and draw only if it shows.
        // The frame that settles what Dear ImGui measured in this one can wait a little: while
        // connected, the next reading's frame comes first and settles it.
        look_again_ = true;
        const Clock::time_point settle = now + kSettleDelay;
        repaint_at_ = repaint_at_ ? std::min(*repaint_at_, settle) : settle;
    }
}
