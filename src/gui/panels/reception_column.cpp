/*
 * Stacks three cards: the receive controls, the meters and a button for the gains window. The
 * first can change the radio through app, the second only reads its state, and the third touches
 * nothing but a flag in ViewState.
 */
#include "gui/panels/columns.hpp"

#include <imgui.h>

#include "app/radio_app.hpp"
#include "gui/panels/meters_panel.hpp"
#include "gui/panels/receive_controls.hpp"
#include "gui/widgets/card.hpp"
#include "gui/widgets/console_button.hpp"
#include "gui/view_state.hpp"
#include "gui/widgets/layout.hpp"

namespace {

constexpr float kCardGap = 10.0f;

// The second toggle of the gains window, beside the top bar's; lit while the window is open.
void draw_levels_button(bool& gains_window_open, float width) {
    // Works on the caller's flag by reference, so both toggles and the window itself share one
    // state.
    if (console_button("REGLAGES GAINS & PUISSANCE", gains_window_open, IM_COL32(13, 71, 161, 255), width, 26.0f))
        gains_window_open = !gains_window_open;
}

}  // namespace

void draw_reception_column(RadioApp& app, ViewState& view, float width) {
    {
        // Each card lives in its own block and ends there, so the gap that follows falls between
        // cards.
        Card card(width);
        draw_receive_controls(app);
    }
    vertical_space(kCardGap);
    {
        Card card(width);
        draw_meters_panel(app.state);
    }
    vertical_space(kCardGap);
    {
        Card card(width);
        draw_levels_button(view.show_gains_window, card.inner_width());
    }
}
