/*
 * Frames the widgets laid out during a Card's life: the constructor opens a group inside the
 * margin, and the destructor measures it, paints the frame underneath and reserves the box. Nested
 * cards must end in reverse order, since each undoes its own pushes on ImGui's stacks.
 */
#define IMGUI_DEFINE_MATH_OPERATORS
#include "gui/widgets/card.hpp"

#include <imgui_internal.h>

Card::Card(float width, const FrameStyle& style)
    : style_(style), start_(ImGui::GetCursorScreenPos()), width_(width) {
    // Content goes to the upper channel; the frame is drawn underneath it at the end.
    splitter_.Split(ImGui::GetWindowDrawList(), 2);
    splitter_.SetCurrentChannel(ImGui::GetWindowDrawList(), 1);
    ImGui::SetCursorScreenPos(start_ + style_.margin);
    ImGui::BeginGroup();
    edge_.emplace(start_.x + width_ - style_.margin.x);
    ImGui::PushItemWidth(inner_width());
}

Card::~Card() {
    ImGui::PopItemWidth();
    edge_.reset();
    ImGui::EndGroup();
    const ImVec2 end(start_.x + width_, ImGui::GetItemRectMax().y + style_.margin.y);
    ImDrawList* draw = ImGui::GetWindowDrawList();
    splitter_.SetCurrentChannel(draw, 0);
    draw->AddRectFilled(start_, end, style_.fill, style_.rounding);
    if (style_.border > 0.0f) draw->AddRect(start_, end, style_.border_colour, style_.rounding, 0, style_.border);
    splitter_.Merge(draw);
    // The group covered the content alone; this item adds the margins, so the layout goes on below
    // the frame.
    ImGui::SetCursorScreenPos(start_);
    ImGui::Dummy(end - start_);
}
