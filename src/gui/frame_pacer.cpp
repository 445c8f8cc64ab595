#include "gui/frame_pacer.hpp"

#include <algorithm>
#include <string>

#include "app/frame_updates.hpp"
#include "app/radio_app.hpp"
#include "app/rig_control.hpp"
#include "app/scope_actions.hpp"

namespace {

// What the window shows of the application besides its own input: a reading that changes none
// of it needs no new frame.
struct ShownState {
    RadioState state;
    bool connected;
    std::string status_text;
    std::string rig_control;  // the network server's state, clients come and gone included
    std::uint64_t sweeps_taken;
    ScopeNotice scope_notice;
    bool operator==(const ShownState&) const = default;
};
ShownState shown_state(const RadioApp& app) {
    return {app.state, app.link.connected, app.status_text, rig_control_status(app), app.scope.sweeps_taken(),
            scope_notice(app)};
}

// What changed between `a` and `b`, if anything, is meter readings only.
bool same_but_meters(ShownState a, ShownState b) {
    for (RadioState* s : {&a.state, &b.state}) s->s_meter = s->po_meter = s->swr_meter = s->alc_meter = s->comp_meter = 0;
    return a == b;
}

}  // namespace

bool FramePacer::scope_streaming(const RadioApp& app, Clock::time_point now) const {
    return app.scope.open && last_sweep_ && now - *last_sweep_ < kSweepGap;
}

std::optional<FramePacer::Clock::time_point> FramePacer::next_wake_up(Clock::time_point now) const {
    if (frames_owed_ > 0 || look_again_) return now;
    return repaint_at_;
}

void FramePacer::wake_up(RadioApp& app, bool input, Clock::time_point now, const DrawFrame& draw) {
    if (input) frames_owed_ = kFramesAfterInput + 1;
    const bool due = repaint_at_ && now >= *repaint_at_;
    look_again_ = false;

    const ShownState before = shown_state(app);
    const bool news = run_frame_updates(app);
    const ShownState after = shown_state(app);
    if (after.sweeps_taken != before.sweeps_taken) last_sweep_ = now;
    if (frames_owed_ == 0 && !due) {
        const bool nothing_shows = after == before;
        const bool meters_wait = !nothing_shows && same_but_meters(before, after) && scope_streaming(app, now);
        if (nothing_shows || meters_wait) {
            // Woken by a background thread for nothing that shows yet. Wake-ups can merge, so
            // when something was taken, more may be waiting behind it.
            look_again_ = news;
            if (meters_wait) {
                const Clock::time_point latest = now + kMeterWait;
                repaint_at_ = repaint_at_ ? std::min(*repaint_at_, latest) : latest;
            }
            return;
        }
    }

    const FrameRequest request = draw(news);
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
