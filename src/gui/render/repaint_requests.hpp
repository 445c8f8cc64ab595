#pragma once
// Hands the renderer the areas the widgets said changed without their draw data changing.
#include <imgui.h>

class RetainedRenderer;

// Takes the widgets' repaint and scroll requests of the frame just built and gives them to
// `renderer`, in the framebuffer's pixels.
void forward_repaint_requests(RetainedRenderer& renderer, const ImDrawData& frame);
