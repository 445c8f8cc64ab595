/*
 * Turns a mouse drag into tuning steps and draws the knob at its new angle. One distance per frame
 * feeds both the angle and the step count, so the picture and the tuning move together. The define
 * must come before the first Dear ImGui header, or the ImVec2 operators used below are not
 * declared.
 */
#define IMGUI_DEFINE_MATH_OPERATORS
#include "gui/widgets/tuning_knob.hpp"

#include <imgui_internal.h>

#include <cmath>

namespace {
constexpr float kRadiansPerPoint = 0.05f;
}

std::int64_t tuning_knob(TuningKnob& knob) {
    ImGui::InvisibleButton(kTuningKnobId, ImVec2(120.0f, 100.0f));
    // Dear ImGui has no open-hand cursor; the four-way arrow says "drag me" just as well.
    if (ImGui::IsItemHovered() || ImGui::IsItemActive()) ImGui::SetMouseCursor(ImGuiMouseCursor_ResizeAll);
    float distance = 0.0f;
    // Active rather than hovered, so a drag goes on when the pointer leaves the knob.
    if (ImGui::IsItemActive()) {
        const ImVec2 delta = ImGui::GetIO().MouseDelta;
        // Right and up both count as positive, since screen y grows downwards: a move of (3, -2)
        // gives 5 points, which turns the knob by 0.25 radians.
        distance = delta.x - delta.y;
    }
    knob.angle += kRadiansPerPoint * distance;
    const float angle = knob.angle;

    ImDrawList* draw = ImGui::GetWindowDrawList();
    const ImVec2 c = (ImGui::GetItemRectMin() + ImGui::GetItemRectMax()) * 0.5f;
    draw->AddCircleFilled(c, 50.0f, IM_COL32(15, 15, 18, 255));
    draw->AddCircleFilled(c, 48.0f, IM_COL32(45, 45, 48, 255));
    draw->AddCircle(c, 44.0f, IM_COL32(30, 30, 35, 255), 0, 1.5f);
    draw->AddCircle(c, 40.0f, IM_COL32(55, 55, 58, 255), 0, 1.0f);
    draw->AddCircleFilled(c, 38.0f, IM_COL32(25, 25, 28, 255));
    // With y pointing down, a growing angle moves the dimple clockwise.
    const ImVec2 dimple = c + ImVec2(std::cos(angle), std::sin(angle)) * 33.0f;
    draw->AddCircleFilled(dimple, 7.0f, IM_COL32(10, 10, 12, 255));
    draw->AddCircle(dimple, 7.0f, IM_COL32(85, 85, 90, 255), 0, 1.5f);
    return knob.drag.take(distance);
}
