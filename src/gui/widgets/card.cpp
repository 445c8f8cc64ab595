#define IMGUI_DEFINE_MATH_OPERATORS
#include "gui/widgets/card.hpp"

#include <imgui_internal.h>

Card::Card(float width) : start_(ImGui::GetCursorScreenPos()), width_(width) {
    ImDrawList* draw = ImGui::GetWindowDrawList();
    draw->ChannelsSplit(2);
    draw->ChannelsSetCurrent(1);
    ImGui::SetCursorScreenPos(start_ + ImVec2(kMargin, kMargin));
    ImGui::BeginGroup();
    ImGui::PushItemWidth(inner_width());
    ImGui::Dummy(ImVec2(inner_width(), 0.0f));
}

Card::~Card() {
    ImGui::PopItemWidth();
    ImGui::EndGroup();
    const ImVec2 end(start_.x + width_, ImGui::GetItemRectMax().y + kMargin);
    ImDrawList* draw = ImGui::GetWindowDrawList();
    draw->ChannelsSetCurrent(0);
    draw->AddRectFilled(start_, end, IM_COL32(28, 28, 33, 255), 8.0f);
    draw->AddRect(start_, end, IM_COL32(50, 50, 55, 255), 8.0f, 0, 1.5f);
    draw->ChannelsMerge();
    ImGui::SetCursorScreenPos(start_);
    ImGui::Dummy(end - start_);
}
