/*
 * Shows the help text in a scrolling area that is as tall as the text up to a limit, then a reload
 * button and the data directory. A successful reload replaces the caller's string, which is drawn
 * from the next frame on; a failed one leaves the old text in place.
 */
#include "gui/windows/wiki_window.hpp"

#include <imgui.h>

#include <algorithm>

#include "app/info_text.hpp"
#include "gui/fonts/display_text.hpp"
#include "gui/widgets/panel_fonts.hpp"
#include "gui/widgets/text.hpp"

void draw_wiki_content(std::string& info_text, std::string_view data_dir) {
    // The text scrolls inside an area of at most 330, so the rows below stay visible.
    ImGui::PushFont(panel_fonts().mono);
    const std::string shown = to_display(info_text);
    const ImGuiStyle& style = ImGui::GetStyle();
    // Room for the scrollbar is set aside even if none appears, so the height is measured at the
    // narrower width and short text is not cut off.
    const float wrap_width = ImGui::GetContentRegionAvail().x - 2.0f * style.WindowPadding.x - style.ScrollbarSize;
    const float text_height = ImGui::CalcTextSize(shown.c_str(), nullptr, false, wrap_width).y;
    const float area_height = std::min(330.0f, text_height + 2.0f * style.WindowPadding.y);
    // A child without a border has no padding by default; the flag adds the padding counted in the
    // height.
    ImGui::BeginChild("wiki_scroll", ImVec2(0.0f, area_height), false, ImGuiWindowFlags_AlwaysUseWindowPadding);
    ImGui::PushTextWrapPos(0.0f);
    ImGui::TextUnformatted(shown.c_str());
    ImGui::PopTextWrapPos();
    ImGui::EndChild();
    ImGui::PopFont();

    ImGui::Dummy(ImVec2(0.0f, 10.0f));
    if (text_button("Recharger info.txt")) {
        if (auto text = reload_info_text()) info_text = std::move(*text);
    }
    ImGui::SameLine();
    ImGui::PushFont(panel_fonts().italic_small);
    coloured_text("(Modifiez le fichier \"info.txt\" de l'application pour éditer ce texte)",
                  IM_COL32(160, 160, 160, 255));
    // Where memories.db and info.txt are: the file to back up.
    coloured_text("Dossier des données : " + std::string(data_dir), IM_COL32(160, 160, 160, 255));
    ImGui::PopFont();
}
