/*
 * Turns the radio's sweep output on while the scope window or a web page shows it, and off when
 * the last of them goes. The starting, stopping and watching functions share
 * scope.expecting_since, which serves both as the mark that sweeps were asked for and as the start
 * of the silence timer. Each arriving sweep restarts that timer; when it runs out, scope.silent is
 * set and scope_notice turns it into a message.
 */
#include "app/scope_actions.hpp"

#include <algorithm>
#include <cmath>

#include "app/radio_app.hpp"

namespace {

bool line_fast_enough(const RadioApp& app) { return app.link.baud_rate >= kScopeBaudRate; }

// Whether the sweeps' silence is watched now: asked for, and the radio's scope not known off.
bool silence_watched(const RadioApp& app) {
    const ScopeState& scope = app.scope;
    // An unknown radio_on passes this test, since an empty optional differs from false; only a
    // scope known to be off ends the watch.
    return sweeps_watched(app) && app.link.connected && scope.expecting_since && scope.radio_on != false && !scope.silent;
}

void stop_scope_output(RadioApp& app) {
    app.send_if_connected(SetScopeOutput{false});
    app.scope.expecting_since.reset();
    app.scope.silent = false;
}

}  // namespace

bool sweeps_watched(const RadioApp& app) {
    return app.scope.open ||
           std::any_of(app.web.pages.begin(), app.web.pages.end(), [](const auto& page) { return page.second.wants_scope; });
}

void show_scope(RadioApp& app, bool open) {
    if (app.scope.open == open) return;
    const bool watched = sweeps_watched(app);
    app.scope.open = open;
    // With a page still showing the scope, opening or closing the window changes nothing for the
    // radio.
    if (sweeps_watched(app) == watched) return;
    if (open)
        start_scope_output(app);
    else
        stop_scope_output(app);
}

void follow_sweep_watchers(RadioApp& app) {
    const bool asked = app.scope.expecting_since.has_value();
    if (sweeps_watched(app) && !asked)
        start_scope_output(app);
    else if (!sweeps_watched(app) && asked)
        stop_scope_output(app);
}

void start_scope_output(RadioApp& app) {
    // Returning here leaves expecting_since empty, so follow_sweep_watchers tries again at its
    // next call.
    if (!sweeps_watched(app) || !app.link.connected || !line_fast_enough(app)) return;
    app.send_if_connected(SetScopeOutput{true});
    app.send_if_connected(ReadScopeOn{});
    app.scope.expecting_since = Clock::now();
    app.scope.silent = false;
}

// The radio's scope stays on when the window closes: the operator switched it on and sees it on
// the radio's own screen; only the sweeps to us stop.
void switch_radio_scope_on(RadioApp& app) {
    app.send_if_connected(SetScopeOn{true});
    app.scope.radio_on = true;
    start_scope_output(app);
}

void take_scope_sweep(RadioApp& app, const ScopeSweep& sweep, Clock::time_point now) {
    ScopeState& scope = app.scope;
    scope.take(sweep);
    scope.radio_on = true;
    scope.silent = false;
    // A late sweep after a stop must not set the timer, or the output would count as asked for.
    if (scope.expecting_since) scope.expecting_since = now;
}

void take_scope_state(RadioApp& app, bool on) { app.scope.radio_on = on; }

bool watch_scope_silence(RadioApp& app, Clock::time_point now) {
    if (!silence_watched(app) || now - *app.scope.expecting_since < kSweepSilence) return false;
    // Ends the watch, so one silence is reported once, until a sweep or a new start clears the
    // mark.
    app.scope.silent = true;
    app.send_if_connected(ReadScopeOn{});
    return true;
}

std::optional<Clock::duration> until_scope_silence(const RadioApp& app, Clock::time_point now) {
    if (!silence_watched(app)) return std::nullopt;
    return std::max(Clock::duration::zero(), *app.scope.expecting_since + kSweepSilence - now);
}

ScopeNotice scope_notice(const RadioApp& app) {
    if (!line_fast_enough(app)) return ScopeNotice::slow_line;
    if (!app.link.connected) return ScopeNotice::none;
    if (app.scope.radio_on == false) return ScopeNotice::radio_scope_off;
    if (app.scope.silent) return ScopeNotice::no_sweeps;
    return ScopeNotice::none;
}

void select_scope_span(RadioApp& app, std::uint32_t half_span_hz) { app.send_if_connected(SetScopeSpan{half_span_hz}); }

void set_scope_fixed(RadioApp& app, bool fixed) { app.send_if_connected(SetScopeFixed{fixed}); }

void select_scope_speed(RadioApp& app, std::uint8_t speed) {
    app.scope.speed = speed;
    app.send_if_connected(SetScopeSpeed{speed});
}

void tune_from_scope(RadioApp& app, std::int64_t hz) {
    const auto step = static_cast<std::int64_t>(app.vfo_step);
    // With a step of 10, 14074006 becomes 1407400.6, rounds to 1407401 and tunes 14074010; a step
    // of 0 keeps hz.
    app.set_frequency(step > 0 ? std::llround(static_cast<double>(hz) / static_cast<double>(step)) * step : hz);
}
