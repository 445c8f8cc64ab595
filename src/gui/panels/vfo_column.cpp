#include "gui/panels/columns.hpp"

#include <imgui.h>

#include "app/radio_app.hpp"
#include "gui/widgets/card.hpp"

void draw_vfo_column(RadioApp& app, float width) {
    {
        Card card(width);
    }
    // The wheel and arrow keys tune while the pointer rests on the VFO card.
    app.vfo_hovered = ImGui::IsItemHovered();
}
