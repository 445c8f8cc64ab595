#include "gui/panels/columns.hpp"

#include <imgui.h>

#include "app/radio_app.hpp"
#include "gui/widgets/card.hpp"
#include "gui/widgets/console_button.hpp"
#include "gui/widgets/section_title.hpp"

namespace {
const ImU32 kTitleBlue = IM_COL32(100, 200, 255, 255);
}

void draw_reception_column(RadioApp& app, float width) {
    {
        Card card(width);
        section_title("FILTRES & RÉCEPTION", kTitleBlue);
    }
    ImGui::Dummy(ImVec2(0.0f, 8.0f));
    {
        Card card(width);
        if (console_button("REGLAGES GAINS & PUISSANCE", app.show_gains_window, IM_COL32(13, 71, 161, 255),
                           card.inner_width(), 26.0f))
            app.show_gains_window = !app.show_gains_window;
    }
}
