/*
 * Drives the interface without a screen: input actions feed events to Dear ImGui and, except for a
 * held Ctrl, run frames so that the widgets react. A lookup turns a window title and label into an
 * ID, then finds a screen position where that ID reports the hover. Positions found are kept in
 * found_ and tried first the next time. Dear ImGui works on one global current context, so
 * context_ is selected before it is used.
 */
#include "ui_harness.hpp"

#include <gtest/gtest.h>
#include <imgui_internal.h>

#include "app/radio_app.hpp"
#include "gui/fonts/display_text.hpp"
#include "gui/fonts/font_set.hpp"
#include "gui/toolkit_versions.hpp"
#include "gui/widgets/panel_fonts.hpp"

namespace {

constexpr float kSearchStep = 8.0f;  // smaller than any widget the operator can click

// One atlas per test process: building it costs tens of milliseconds.
ImFontAtlas& shared_atlas() {
    // Never freed: a context made with a shared atlas does not own it, so the atlas and its panel
    // fonts outlive each harness and serve the next.
    static ImFontAtlas* atlas = [] {
        auto* built = new ImFontAtlas;
        set_panel_fonts(build_fonts(*built));
        return built;
    }();
    return *atlas;
}

}  // namespace

UiHarness::UiHarness(RadioApp& app, ImVec2 display_size) : app_(app) {
    ImFontAtlas& atlas = shared_atlas();
    context_ = ImGui::CreateContext(&atlas);
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    // No settings file, so window positions from one run cannot reach another.
    io.IniFilename = nullptr;
    io.DisplaySize = display_size;
    // A fixed step makes interface time depend on the number of frames run, not on the speed of
    // the machine.
    io.DeltaTime = 1.0f / 60.0f;
    toolkit::map_keys_to_slots();
    frame();
}

UiHarness::~UiHarness() { ImGui::DestroyContext(context_); }

FrameRequest UiHarness::frame(const std::function<void()>& extra) {
    ImGui::SetCurrentContext(context_);
    ImGui::NewFrame();
    FrameRequest request = draw_frame(app_, view);
    if (extra) extra();
    ImGui::Render();
    return request;
}

void UiHarness::frames(int count, const std::function<void()>& extra) {
    for (int i = 0; i < count; ++i) frame(extra);
}

ImGuiWindow* UiHarness::find_window(const std::string& window) const {
    ImGui::SetCurrentContext(context_);
    return ImGui::FindWindowByName(to_display(window).c_str());
}

std::string UiHarness::child_window(const std::string& parent, const std::string& child_id) const {
    ImGuiWindow* found = find_window(parent);
    if (!found) return {};
    char name[256];
    // Rebuilds Dear ImGui's own name for a child window: parent name, child id, then the ID hashed
    // in the parent as eight hex digits, e.g. "A/list_0001A2B3".
    ImFormatString(name, sizeof name, "%s/%s_%08X", found->Name, child_id.c_str(), found->GetID(child_id.c_str()));
    return name;
}

bool UiHarness::window_visible(const std::string& window) const {
    ImGuiWindow* found = find_window(window);
    // Dear ImGui keeps a window after it stops being drawn, so finding it is not enough; Active
    // tells whether the latest frame drew it.
    return found && found->Active;
}

unsigned UiHarness::id_of(const std::string& window, const std::string& label) const {
    ImGuiWindow* found = find_window(window);
    return found ? found->GetID(to_display(label).c_str()) : 0;
}

std::optional<ImVec2> UiHarness::locate(const std::string& window, const std::string& label,
                                        const std::function<void()>& extra) {
    // A window drawn only by `extra`, or one that auto-sizes, shows from its second frame.
    frames(2, extra);
    // The ID is computed after the frames, because the window may not exist before them.
    return locate_id(window, id_of(window, label), extra);
}

std::optional<ImVec2> UiHarness::locate_id(const std::string& window, unsigned id,
                                           const std::function<void()>& extra) {
    ImGuiWindow* found = find_window(window);
    if (!found || !found->Active || id == 0) return std::nullopt;
    const auto hovers = [&](ImVec2 at) {
        move_to(at, extra);
        // Each probe costs a whole frame. A widget covered by another at this point does not get
        // the hover, so the point is rejected.
        return GImGui->HoveredId == id;
    };
    const auto key = std::make_pair(window, id);
    // The layout may have changed since the position was stored, so it counts only if the widget
    // still hovers there.
    if (auto it = found_.find(key); it != found_.end() && hovers(it->second)) return it->second;
    if (const auto centre = centre_by_navigation(found, id, extra); centre && hovers(*centre)) {
        found_[key] = *centre;
        return centre;
    }

    // A widget the navigation skips, one partly covered, or one that is not there: sweep the
    // window's visible area until the widget reports the hover, then aim at the middle of the
    // stretch it covers on that row.
    const ImRect area(found->Pos, ImVec2(found->Pos.x + found->Size.x, found->Pos.y + found->Size.y));
    // A complete miss is slow: a window of 1200 by 800 takes 150 x 100 = 15,000 frames.
    for (float y = area.Min.y + 1.0f; y < area.Max.y; y += kSearchStep) {
        for (float x = area.Min.x + 1.0f; x < area.Max.x; x += kSearchStep) {
            if (!hovers(ImVec2(x, y))) continue;
            // Only the right edge is searched, as the probe one step to the left missed. With the
            // window at 0, a widget hovering from x = 30 to 129 is first hit at 33, and the centre
            // is (33 + 129) / 2 = 81.
            float right = x;
            while (right + 1.0f < area.Max.x && hovers(ImVec2(right + 1.0f, y))) right += 1.0f;
            float bottom = y;
            while (bottom + 1.0f < area.Max.y && hovers(ImVec2(x, bottom + 1.0f))) bottom += 1.0f;
            float top = y;
            while (top - 1.0f > area.Min.y && hovers(ImVec2(x, top - 1.0f))) top -= 1.0f;
            const ImVec2 centre((x + right) * 0.5f, (top + bottom) * 0.5f);
            found_[key] = centre;
            return centre;
        }
    }
    return std::nullopt;
}

// Every widget Dear ImGui could navigate to records its rectangle when it is the navigation's
// current item: one frame with the wanted ID made current tells where the widget is.
std::optional<ImVec2> UiHarness::centre_by_navigation(ImGuiWindow* window, unsigned id,
                                                      const std::function<void()>& extra) {
    ImGuiContext& g = *GImGui;
    ImGuiWindow* const focused = g.NavWindow;
    const ImGuiID current = g.NavId;
    const ImGuiNavLayer layer = g.NavLayer;
    // The navigation state is borrowed for one frame and put back below, so that a search does not
    // move the focus the test sees.
    g.NavWindow = window;
    g.NavId = id;
    g.NavLayer = ImGuiNavLayer_Main;
    frame(extra);
    std::optional<ImVec2> centre;
    // Alive means the item was submitted during this frame; otherwise the recorded rectangle could
    // belong to an earlier item.
    if (g.NavIdIsAlive && g.NavId == id && g.NavWindow)
        centre = ImGui::WindowRectRelToAbs(g.NavWindow, g.NavWindow->NavRectRel[g.NavLayer]).GetCenter();
    g.NavWindow = focused;
    g.NavId = current;
    g.NavLayer = layer;
    return centre;
}

void UiHarness::move_to(ImVec2 position, const std::function<void()>& extra) {
    ImGui::SetCurrentContext(context_);
    toolkit::feed_mouse_pos(position);
    frame(extra);
}

void UiHarness::press(const std::function<void()>& extra) {
    ImGui::SetCurrentContext(context_);
    toolkit::feed_mouse_button(ImGuiMouseButton_Left, true);
    frame(extra);
}

void UiHarness::release(const std::function<void()>& extra) {
    ImGui::SetCurrentContext(context_);
    toolkit::feed_mouse_button(ImGuiMouseButton_Left, false);
    frame(extra);
}

void UiHarness::click_at(ImVec2 position, const std::function<void()>& extra) {
    move_to(position, extra);
    press(extra);
    release(extra);
}

void UiHarness::double_click_at(ImVec2 position, const std::function<void()>& extra) {
    click_at(position, extra);
    // This press comes two frames after the first, 2/60 s or about 33 ms, well within Dear ImGui's
    // default double-click time of 0.3 s.
    press(extra);
    release(extra);
}

void UiHarness::drag(ImVec2 from, ImVec2 to, int steps, const std::function<void()>& extra) {
    move_to(from, extra);
    press(extra);
    for (int i = 1; i <= steps; ++i) {
        // With 8 steps t runs 0.125, 0.25 and so on to 1, so the last move lands on `to` before
        // the release.
        const float t = static_cast<float>(i) / steps;
        move_to(ImVec2(from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t), extra);
    }
    release(extra);
}

void UiHarness::wheel(float notches, const std::function<void()>& extra) {
    ImGui::SetCurrentContext(context_);
    toolkit::feed_mouse_wheel(notches);
    frame(extra);
}

void UiHarness::key_down(ImGuiKey key, const std::function<void()>& extra) {
    ImGui::SetCurrentContext(context_);
    toolkit::feed_key(key, true);
    frame(extra);
}

void UiHarness::key_up(ImGuiKey key, const std::function<void()>& extra) {
    ImGui::SetCurrentContext(context_);
    toolkit::feed_key(key, false);
    frame(extra);
}

void UiHarness::tap_key(ImGuiKey key, const std::function<void()>& extra) {
    key_down(key, extra);
    key_up(key, extra);
}

void UiHarness::hold_ctrl(bool held) {
    ImGui::SetCurrentContext(context_);
    toolkit::feed_ctrl(held);
}

void UiHarness::type_text(const std::string& utf8, const std::function<void()>& extra) {
    ImGui::SetCurrentContext(context_);
    ImGui::GetIO().AddInputCharactersUTF8(utf8.c_str());
    frame(extra);
}

bool UiHarness::click(const std::string& window, const std::string& label, const std::function<void()>& extra) {
    const auto position = locate(window, label, extra);
    if (!position) {
        // A non-fatal failure: the test goes on, so a caller that depends on the click should
        // check the result.
        ADD_FAILURE() << "no widget \"" << label << "\" in window \"" << window << "\"";
        return false;
    }
    click_at(*position, extra);
    return true;
}
