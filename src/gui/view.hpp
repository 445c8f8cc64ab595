#pragma once
// One frame of the interface: fold in what the background threads reported, then lay out the
// whole window from RadioApp and the window's own ViewState. Runs inside a Dear ImGui frame
// (between NewFrame and Render).
#include <chrono>
#include <optional>

class RadioApp;
struct ViewState;

struct FrameRequest {
    bool repaint_now = false;                               // draw again at once
    std::optional<std::chrono::milliseconds> repaint_after;  // draw again after this delay
};

FrameRequest draw_frame(RadioApp& app, ViewState& view);
// The same for a frame whose updates were taken already, by the window loop deciding whether a
// wake-up needs a frame at all; `news` is what taking them returned (something was taken).
FrameRequest draw_updated_frame(RadioApp& app, ViewState& view, bool news);
