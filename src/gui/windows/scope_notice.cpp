/*
 * Turns the state reported by `scope_notice` into a message in the scope window, and tells the
 * caller whether it wrote one so that no second message is added. It only draws, except that
 * pressing the button asks the radio to switch its scope on.
 */
#include "gui/windows/scope_notice.hpp"

#include <imgui.h>

#include "app/radio_app.hpp"
#include "app/scope_actions.hpp"
#include "gui/widgets/text.hpp"

bool draw_scope_notice(RadioApp& app) {
    constexpr ImU32 kWarning = IM_COL32(255, 145, 0, 255);
    switch (scope_notice(app)) {
        case ScopeNotice::none: return false;
        case ScopeNotice::slow_line:
            // `wrapped_text` is given no colour, so the style carries it; the pop must come before
            // the return.
            ImGui::PushStyleColor(ImGuiCol_Text, kWarning);
            wrapped_text("Le spectre demande une liaison à 115200 bauds : choisissez-la dans « Configuration COM » "
                         "et dans le menu « CI-V USB Baud Rate » de la radio.");
            ImGui::PopStyleColor();
            return true;
        case ScopeNotice::radio_scope_off:
            coloured_text("Le spectre est éteint sur la radio", kWarning);
            if (text_button("Allumer le spectre de la radio")) switch_radio_scope_on(app);
            return true;
        case ScopeNotice::no_sweeps: coloured_text("Plus de spectre reçu de la radio", kWarning); return true;
    }
    return false;
}
