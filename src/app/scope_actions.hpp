#pragma once
// What the scope window's controls do: each changes the application at once and tells the radio
// while a link is up. Only the sweeps' output to us is ours to switch; the radio's own scope
// settings change only when the operator picks a span or a mode here.
#include <chrono>
#include <cstdint>
#include <optional>

#include "comm/scope_sweep.hpp"

class RadioApp;

// Below this line speed the sweeps (about 15 a second, eleven frames each) leave no room for the
// polls: the program does not ask for them.
inline constexpr std::uint32_t kScopeBaudRate = 115200;
// No sweep for this long although we asked for them: the window says so.
inline constexpr std::chrono::seconds kSweepSilence{2};

// Shows or hides the scope; the radio sends its sweeps only while the window or a browser page
// shows it.
void show_scope(RadioApp& app, bool open);
// Whether the window or a page shows the scope.
bool sweeps_watched(const RadioApp& app);
// A page started or stopped showing the scope, or went: the sweeps' output follows.
void follow_sweep_watchers(RadioApp& app);
// Asks a fresh link for the sweeps when the scope is shown and the line is fast enough, and reads
// the radio's own scope state to tell an empty window's cause.
void start_scope_output(RadioApp& app);
// The window's button when the radio's scope is off: on, and its sweeps to us.
void switch_radio_scope_on(RadioApp& app);
// What the link reported: a sweep, the radio's scope state.
void take_scope_sweep(RadioApp& app, const ScopeSweep& sweep, std::chrono::steady_clock::time_point now);
void take_scope_state(RadioApp& app, bool on);
// The sweeps stopped: marks it and reads the radio's scope state again to learn why. True when it did.
bool watch_scope_silence(RadioApp& app, std::chrono::steady_clock::time_point now);
// Until the sweeps' silence would be noticed, while it is watched.
std::optional<std::chrono::steady_clock::duration> until_scope_silence(const RadioApp& app,
                                                                       std::chrono::steady_clock::time_point now);

// What the window must say of the radio's side instead of, or above, the trace.
enum class ScopeNotice { none, slow_line, radio_scope_off, no_sweeps };
ScopeNotice scope_notice(const RadioApp& app);
void select_scope_span(RadioApp& app, std::uint32_t half_span_hz);
void set_scope_fixed(RadioApp& app, bool fixed);
void select_scope_speed(RadioApp& app, std::uint8_t speed);
// A click on the scope at `hz`: the radio tuned there, to the nearest multiple of the step.
void tune_from_scope(RadioApp& app, std::int64_t hz);
