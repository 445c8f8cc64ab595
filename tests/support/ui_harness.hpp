#pragma once
// Runs frames of the real interface on a RadioApp with no window or graphics: a Dear ImGui
// context with the program's fonts, simulated mouse and keyboard, and lookups of widgets by the
// window they sit in and their label, e.g.
//
//     UiHarness ui(app);
//     ui.click("Paramètres de Communication", "Rafraîchir");
//     EXPECT_EQ(app.link.available_ports.size(), 2u);
//
// Window titles and labels are given as the operator reads them (UTF-8, emoji included).
#include <imgui.h>

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "gui/view.hpp"
#include "gui/view_state.hpp"

class RadioApp;
struct ImGuiWindow;

class UiHarness {
public:
    explicit UiHarness(RadioApp& app, ImVec2 display_size = ImVec2(1200, 800));
    ~UiHarness();
    UiHarness(const UiHarness&) = delete;
    UiHarness& operator=(const UiHarness&) = delete;

    // One frame of the program's interface, then `extra` (test-only widgets) in the same frame.
    FrameRequest frame(const std::function<void()>& extra = {});
    void frames(int count, const std::function<void()>& extra = {});

    // The window's own state (open windows, tabs, the knob), as the real window's loop keeps it.
    ViewState view;

    // Centre of the widget `label` drawn at the top level of window `window`; nothing when no
    // such widget can be hovered. Moves the mouse while searching.
    std::optional<ImVec2> locate(const std::string& window, const std::string& label,
                                 const std::function<void()>& extra = {});
    // The same for a widget whose ID the test computed itself (e.g. inside a child window).
    std::optional<ImVec2> locate_id(const std::string& window, unsigned id, const std::function<void()>& extra = {});
    unsigned id_of(const std::string& window, const std::string& label) const;
    bool window_visible(const std::string& window) const;
    ImGuiWindow* find_window(const std::string& window) const;
    // The name Dear ImGui gives the child window (a scroll area) `child_id` of window `parent`,
    // so that its widgets can be found like those of any window.
    std::string child_window(const std::string& parent, const std::string& child_id) const;

    // Mouse and keyboard. Each action runs the frames it needs to be seen by the interface.
    void move_to(ImVec2 position, const std::function<void()>& extra = {});
    void press(const std::function<void()>& extra = {});
    void release(const std::function<void()>& extra = {});
    void click_at(ImVec2 position, const std::function<void()>& extra = {});
    void double_click_at(ImVec2 position, const std::function<void()>& extra = {});
    void drag(ImVec2 from, ImVec2 to, int steps = 8, const std::function<void()>& extra = {});
    void wheel(float notches, const std::function<void()>& extra = {});
    void key_down(ImGuiKey key, const std::function<void()>& extra = {});
    void key_up(ImGuiKey key, const std::function<void()>& extra = {});
    void tap_key(ImGuiKey key, const std::function<void()>& extra = {});
    // Ctrl held with the keys that follow, or let go; seen with the next frame.
    void hold_ctrl(bool held);
    void type_text(const std::string& utf8, const std::function<void()>& extra = {});

    // Finds and clicks; fails the current test when the widget cannot be found.
    bool click(const std::string& window, const std::string& label, const std::function<void()>& extra = {});

    ImGuiContext* context() const { return context_; }

private:
    std::optional<ImVec2> centre_by_navigation(ImGuiWindow* window, unsigned id, const std::function<void()>& extra);

    RadioApp& app_;
    ImGuiContext* context_;
    std::map<std::pair<std::string, unsigned>, ImVec2> found_;
};
