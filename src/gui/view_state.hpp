#pragma once
// What only the window knows and the application never reads: which floating windows are open,
// where the pointer rests, the station column's tab, the knob's angle, the scope's pictures. Owned by the window's
// loop (or a test), lent to each frame.
#include <cstdint>
#include <string>

#include "gui/widgets/step_carry.hpp"
#include "gui/windows/scope_window.hpp"
#include "gui/widgets/tuning_knob.hpp"

// What the memory manager's sections do in the next frame.
enum class SectionRequest : std::uint8_t { collapse_all, expand_all, none };

struct ViewState {
    bool show_comm_window = false;
    bool show_gains_window = false;
    bool show_memory_window = false;
    bool show_csv_window = false;
    bool show_wiki_window = false;
    bool show_cw_window = false;
    // The keyer's text line, typed ahead while the queue is sent.
    std::string cw_typed;
    // Where memories.db and info.txt are, as chosen at start.
    std::string data_dir;

    // The pointer rests on the VFO card: the wheel and the arrows tune, the step digit blinks.
    bool vfo_hovered = false;
    std::uint8_t side_tab = 0;
    SectionRequest sections = SectionRequest::none;
    TuningKnob knob;
    StepCarry vfo_wheel{1.0f};  // notches per step
    ScopeView scope;
};
