#include <imgui.h>

#include "app/operator_actions.hpp"
#include "app/radio_app.hpp"
#include "app/tuning.hpp"
#include "gui/panels/columns.hpp"
#include "gui/panels/vfo_box.hpp"
#include "gui/panels/vfo_controls.hpp"
#include "gui/view_state.hpp"
#include "gui/widgets/card.hpp"
#include "gui/widgets/frequency_readout.hpp"
#include "gui/widgets/layout.hpp"
#include "gui/widgets/section_title.hpp"
#include "gui/widgets/tuning_knob.hpp"

namespace {

void centred_title(const char* text, ImU32 colour) {
    centre_next_item(ImGui::CalcTextSize(text).x);
    section_title(text, colour);
}

// Selection requested from a box applies once both boxes are drawn, so the two boxes of a frame
// always show the same state.
struct VfoRequests {
    bool a = false, b = false;
};

VfoRequests vfo_boxes(const RadioState& s) {
    VfoRequests requests;
    requests.a = vfo_box({'A', s.frequency_a, s.mode_a, s.filter_a, !s.vfo_b_active()});
    vertical_space(4.0f);
    requests.b = vfo_box({'B', s.frequency_b, s.mode_b, s.filter_b, s.vfo_b_active()});
    return requests;
}

}  // namespace

void draw_vfo_column(RadioApp& app, ViewState& view, float width) {
    VfoRequests requests;
    {
        Card card(width);
        centred_title("ETAT DOUBLE VFO", IM_COL32(220, 220, 220, 255));
        vertical_space(5.0f);
        requests = vfo_boxes(app.state);
        vertical_space(8.0f);

        const bool dim = step_digit_dim(view.vfo_hovered, ImGui::GetTime());
        centre_next_item(frequency_readout_width(app.state.frequency));
        if (const auto step = frequency_readout(app.state.frequency, app.vfo_step, dim)) app.vfo_step = *step;
        vertical_space(12.0f);

        centre_next_item(120.0f);
        tune_steps(app, tuning_knob(view.knob));
        vertical_space(10.0f);

        horizontal_rule(6.0f);
        draw_vfo_row(app);
        vertical_space(8.0f);
        horizontal_rule(6.0f);

        centred_title("MODE & DATA", IM_COL32(100, 200, 255, 255));
        vertical_space(6.0f);
        draw_mode_rows(app);
    }
    // The wheel and arrow keys tune while the pointer rests on the VFO card, even while the knob
    // or a button is held.
    view.vfo_hovered = ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenBlockedByActiveItem);
    if (requests.a) select_vfo(app, false);
    if (requests.b) select_vfo(app, true);

    vertical_space(10.0f);
    draw_transmit_row(app);
}
