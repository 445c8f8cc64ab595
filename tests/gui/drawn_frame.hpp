#pragma once
// Draw data made by hand for the damage tests: one draw list per painter, in order, as windows
// would draw them, in a frame of a given size. Needs a current Dear ImGui context.
#include <imgui.h>

#include <functional>
#include <memory>
#include <vector>

#include "gui/toolkit_versions.hpp"

class DrawnFrame {
public:
    using Painter = std::function<void(ImDrawList&)>;

    explicit DrawnFrame(const std::vector<Painter>& painters, ImVec2 size = ImVec2(1200, 800)) {
        for (const Painter& paint : painters) {
            auto list = std::make_unique<ImDrawList>(ImGui::GetDrawListSharedData());
            list->_ResetForNewFrame();
            list->PushTextureID(ImGui::GetIO().Fonts->TexID);
            list->PushClipRect(ImVec2(0, 0), size);
            paint(*list);
            list->_PopUnusedDrawCmd();
            pointers_.push_back(list.get());
            lists_.push_back(std::move(list));
        }
        data_.Valid = true;
        toolkit::set_draw_lists(data_, pointers_);
        data_.DisplaySize = size;
        data_.FramebufferScale = ImVec2(1, 1);
    }

    const ImDrawData& data() const { return data_; }

private:
    std::vector<std::unique_ptr<ImDrawList>> lists_;
    std::vector<ImDrawList*> pointers_;
    ImDrawData data_;
};
