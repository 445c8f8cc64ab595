/*
 * Lets an invisible ImGui button take the input and reserve the room, then paints the visible
 * button over its rectangle from back to front: shadow, body, bevel, outline, hover tint and
 * caption. Nothing is remembered between calls; the look follows from the caller's flag and the
 * pointer.
 */
#define IMGUI_DEFINE_MATH_OPERATORS
#include "gui/widgets/console_button.hpp"

#include <imgui_internal.h>

#include "gui/fonts/display_text.hpp"
#include "gui/widgets/panel_fonts.hpp"

namespace {
const ImU32 kShadow = IM_COL32(15, 15, 18, 255);
const ImU32 kBody = IM_COL32(50, 50, 55, 255);
const ImU32 kBevelSunken = IM_COL32(10, 10, 12, 255);
const ImU32 kBevelLit = IM_COL32(90, 90, 95, 255);
const ImU32 kOutline = IM_COL32(30, 30, 35, 255);
const ImU32 kHover = IM_COL32(255, 255, 255, 15);
constexpr float kRounding = 4.0f;
}  // namespace

bool console_button(const char* text, bool active, ImU32 active_colour, float width, float height) {
    const ImVec2 size(width, height);
    // This stays the last item until the return, so the hover, active and rectangle queries below
    // refer to it. Neither side may be 0, which InvisibleButton asserts.
    const bool clicked = ImGui::InvisibleButton(text, size);
    const bool hovered = ImGui::IsItemHovered();
    // Keyboard navigation can make an item active too; only the mouse button sinks it.
    const bool held = ImGui::IsItemActive() && ImGui::IsMouseDown(ImGuiMouseButton_Left);
    if (hovered) ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);

    ImDrawList* draw = ImGui::GetWindowDrawList();
    const ImVec2 min = ImGui::GetItemRectMin(), max = ImGui::GetItemRectMax();
    // The shadow stays where the button rests, so a sunk button uncovers less of it.
    draw->AddRectFilled(ImVec2(min.x, min.y + 1.5f), ImVec2(max.x, max.y + 1.5f), kShadow, kRounding);

    // The body moves down 1 of the shadow's 1.5 points, leaving 0.5 showing.
    const bool sunk = active || held;
    const ImVec2 offset(0.0f, sunk ? 1.0f : 0.0f);
    const ImVec2 b_min = min + offset, b_max = max + offset;
    draw->AddRectFilled(b_min, b_max, active ? active_colour : kBody, kRounding);

    const ImVec2 corner(b_min.x + 1.0f, b_min.y + 1.0f);
    const ImU32 bevel = sunk ? kBevelSunken : kBevelLit;
    const float bevel_width = sunk ? 1.2f : 1.0f;
    draw->AddLine(corner, ImVec2(b_max.x - 1.0f, corner.y), bevel, bevel_width);
    draw->AddLine(corner, ImVec2(corner.x, b_max.y - 1.0f), bevel, bevel_width);
    draw->AddRect(b_min, b_max, kOutline, kRounding, 0, 1.0f);
    // Drawn before the caption, so the text keeps its full white.
    if (!active && hovered) draw->AddRectFilled(b_min, b_max, kHover, kRounding);

    // A caption with a line break is one block, lines flush left, centred as a whole. Whatever
    // follows "##" only keeps the button's identity when its caption changes.
    const std::string caption = to_display(std::string_view(text, ImGui::FindRenderedTextEnd(text)));
    ImFont* font = panel_fonts().button;
    const float font_size = font->FontSize;
    const ImVec2 text_size = font->CalcTextSizeA(font_size, FLT_MAX, 0.0f, caption.c_str());
    const ImVec2 centre((b_min.x + b_max.x) * 0.5f, (b_min.y + b_max.y) * 0.5f);
    // Rounded down to whole pixels, as glyphs placed between pixels look blurred.
    draw->AddText(font, font_size, ImFloor(centre - text_size * 0.5f), IM_COL32_WHITE, caption.c_str());
    return clicked;
}
