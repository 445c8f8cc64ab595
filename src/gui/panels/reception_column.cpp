#include "gui/panels/columns.hpp"

#include <imgui.h>

#include "app/radio_app.hpp"
#include "gui/panels/meters_panel.hpp"
#include "gui/panels/receive_controls.hpp"
#include "gui/widgets/card.hpp"
#include "gui/widgets/console_button.hpp"
#include "gui/widgets/layout.hpp"

namespace {

constexpr float kCardGap = 10.0f;

// The second toggle of the gains window, beside the top bar's; lit while the window is open.
void draw_levels_button(RadioApp& app, float width) {
    if (console_button("REGLAGES GAINS & PUISSANCE", app.show_gains_window, IM_COL32(13, 71, 161, 255), width, 26.0f))
        app.show_gains_window = !app.show_gains_window;
}

}  // namespace

void draw_reception_column(RadioApp& app, float width) {
    {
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
        draw_levels_button(app, card.inner_width());
    }
}
