#include "gui/operator_keys.hpp"

#include <imgui.h>
#include <imgui_internal.h>

#include "app/operator_actions.hpp"
#include "app/radio_app.hpp"
#include "app/tuning.hpp"
#include "gui/toolkit_versions.hpp"
#include "gui/view_state.hpp"

namespace {

// Held keys repeat as Dear ImGui repeats them, at the keyboard's usual delay and rate.
bool pressed(ImGuiKey key) { return toolkit::key_pressed(key, true); }

bool pointer_in_window() {
    const ImGuiIO& io = ImGui::GetIO();
    return ImGui::IsMousePosValid() && io.MousePos.x >= 0.0f && io.MousePos.y >= 0.0f &&
           io.MousePos.x < io.DisplaySize.x && io.MousePos.y < io.DisplaySize.y;
}

// A text field being edited holds the keyboard.
bool typing_in_a_field() {
    const ImGuiID active = ImGui::GetActiveID();
    return active != 0 && ImGui::GetInputTextState(active) != nullptr;
}

}  // namespace

void handle_operator_keys(RadioApp& app, ViewState& view) {
    // A text field keeps its own keys: typing a space in a memory name never keys the radio.
    // Only a press needs the pointer over the window; the release counts wherever it happens.
    // A held key's repeats never count: one press, one toggle of the latch.
    const bool typing = typing_in_a_field();
    SpaceBarInput space_bar;
    space_bar.down = toolkit::key_down(ImGuiKey_Space);
    space_bar.pressed = toolkit::key_pressed(ImGuiKey_Space, false) && !typing && pointer_in_window();
    apply_space_bar(app, space_bar);

    TuningKeys keys;
    keys.over_vfo_card = view.vfo_hovered;
    if (view.vfo_hovered) keys.wheel_steps = view.vfo_wheel.take(ImGui::GetIO().MouseWheel);
    keys.left = pressed(ImGuiKey_LeftArrow);
    keys.right = pressed(ImGuiKey_RightArrow);
    keys.up = pressed(ImGuiKey_UpArrow);
    keys.down = pressed(ImGuiKey_DownArrow);
    keys.keyboard_focused = typing;
    apply_tuning_keys(app, keys);
}
