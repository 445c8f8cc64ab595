#pragma once
// Everything that differs between the releases of Dear ImGui and GLFW the program builds with, and
// only that: the rest of the program uses what all of them have.
//
// Dear ImGui 1.86 (Debian 12) to 1.90 (Debian 13):
//   - 1.87 made keys an ImGuiKey enumeration and input a queue of events (AddKeyEvent,
//     AddMousePosEvent, AddMouseButtonEvent, AddMouseWheelEvent). io.KeysDown with io.KeyMap,
//     io.MouseDown, io.MouseWheel and io.NavInputs became legacy, to be removed; 1.86 has only them,
//     and reads a key through its slot in io.KeyMap.
//   - 1.89 renamed the modifier keys (ImGuiKey_ModCtrl became ImGuiMod_Ctrl).
//   - 1.89.7 asks before an item whether later items may take the pointer over it
//     (SetNextItemAllowOverlap); 1.86 asked after it (SetItemAllowOverlap), which no longer works.
//   - 1.89.8 made ImDrawData::CmdLists a vector of its own.
//   Reading the draw data (CmdLists[i], CmdListsCount) is the same in all of them. 1.91 should need
//   no more than a look at this file.
// GLFW 3.3 (Debian 12) and 3.4 (Debian 13):
//   - 3.4 may run on Wayland where 3.3 knows only X11; the window's presenters speak X11, so 3.4 is
//     asked for X11 whenever the system has it (under Wayland, through XWayland).
#include <GLFW/glfw3.h>
#include <imgui.h>

#include <span>

#if IMGUI_VERSION_NUM < 18600 || IMGUI_VERSION_NUM >= 19100
#error "Orvane Kestrin builds with Dear ImGui 1.86 to 1.90.x"
#endif
#if GLFW_VERSION_MAJOR != 3 || GLFW_VERSION_MINOR < 3 || GLFW_VERSION_MINOR > 4
#error "Orvane Kestrin builds with GLFW 3.3 and 3.4"
#endif

namespace toolkit {

// Keys as the interface reads them.
inline bool key_down(ImGuiKey key) {
#if IMGUI_VERSION_NUM >= 18700
    return ImGui::IsKeyDown(key);
#else
    return ImGui::IsKeyDown(ImGui::GetKeyIndex(key));
#endif
}

inline bool key_pressed(ImGuiKey key, bool repeat) {
#if IMGUI_VERSION_NUM >= 18700
    return ImGui::IsKeyPressed(key, repeat);
#else
    return ImGui::IsKeyPressed(ImGui::GetKeyIndex(key), repeat);
#endif
}

// F1 (0) to F12 (11), a press without its repeats. 1.86 names no function key; its GLFW backend
// keeps GLFW's own key codes in io.KeysDown.
inline bool function_key_pressed(int index) {
#if IMGUI_VERSION_NUM >= 18700
    return ImGui::IsKeyPressed(static_cast<ImGuiKey>(ImGuiKey_F1 + index), false);
#else
    return ImGui::IsKeyPressed(GLFW_KEY_F1 + index, false);
#endif
}

// Input given to the interface by the program itself rather than by the toolkit's GLFW backend (the
// mouse buttons and the pointer) and by the headless tests (everything). 1.86 reads the state at
// the next frame; later releases queue each change as an event.
inline void feed_mouse_pos(ImVec2 position) {
#if IMGUI_VERSION_NUM >= 18700
    ImGui::GetIO().AddMousePosEvent(position.x, position.y);
#else
    ImGui::GetIO().MousePos = position;
#endif
}

inline void feed_mouse_button(int button, bool down) {
#if IMGUI_VERSION_NUM >= 18700
    ImGui::GetIO().AddMouseButtonEvent(button, down);
#else
    ImGui::GetIO().MouseDown[button] = down;
#endif
}

inline void feed_mouse_wheel(float notches) {
#if IMGUI_VERSION_NUM >= 18700
    ImGui::GetIO().AddMouseWheelEvent(0.0f, notches);
#else
    ImGui::GetIO().MouseWheel += notches;
#endif
}

// Gives every key a slot of its own where 1.86 needs one (the GLFW backend maps GLFW's keys itself).
inline void map_keys_to_slots() {
#if IMGUI_VERSION_NUM < 18700
    ImGuiIO& io = ImGui::GetIO();
    for (int key = 0; key < ImGuiKey_COUNT; ++key) io.KeyMap[key] = 256 + key;
#endif
}

inline void feed_key(ImGuiKey key, bool down) {
#if IMGUI_VERSION_NUM >= 18700
    ImGui::GetIO().AddKeyEvent(key, down);
#else
    ImGuiIO& io = ImGui::GetIO();
    io.KeysDown[io.KeyMap[key]] = down;
#endif
}

inline void feed_ctrl(bool down) {
#if IMGUI_VERSION_NUM >= 18900
    ImGui::GetIO().AddKeyEvent(ImGuiMod_Ctrl, down);
#elif IMGUI_VERSION_NUM >= 18700
    ImGui::GetIO().AddKeyEvent(ImGuiKey_ModCtrl, down);
#else
    ImGui::GetIO().KeyCtrl = down;
#endif
}

// Before each frame: with no gamepad, nothing may stay pressed from the keyboard navigation of the
// last frame. 1.86 keeps it in io.NavInputs, which its GLFW backend would clear; later releases
// keep no such state.
inline void clear_navigation_inputs() {
#if IMGUI_VERSION_NUM < 18700
    ImGuiIO& io = ImGui::GetIO();
    for (float& input : io.NavInputs) input = 0.0f;
#endif
}

// Around an item that items drawn later over it take their own clicks from.
inline void before_overlapped_item() {
#if IMGUI_VERSION_NUM >= 18970
    ImGui::SetNextItemAllowOverlap();
#endif
}

inline void after_overlapped_item() {
#if IMGUI_VERSION_NUM < 18970
    ImGui::SetItemAllowOverlap();
#endif
}

// Draw data put together by the program (the changed part of a frame, test frames).
inline void set_draw_lists(ImDrawData& data, std::span<ImDrawList* const> lists) {
#if IMGUI_VERSION_NUM >= 18980
    data.CmdLists.resize(0);
    for (ImDrawList* list : lists) data.CmdLists.push_back(list);
#else
    data.CmdLists = const_cast<ImDrawList**>(lists.data());
#endif
    data.CmdListsCount = static_cast<int>(lists.size());
}

// Before glfwInit.
inline void prefer_x11() {
#if GLFW_VERSION_MINOR >= 4
    if (glfwPlatformSupported(GLFW_PLATFORM_X11)) glfwInitHint(GLFW_PLATFORM, GLFW_PLATFORM_X11);
#endif
}

}  // namespace toolkit
