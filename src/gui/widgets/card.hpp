#pragma once
// A rounded frame around a panel: the central columns' cards, and the smaller boxes inside them.
// The frame is drawn behind the content once the content's height is known; frames nest.
#include <imgui.h>

#include <optional>

#include "gui/widgets/layout.hpp"

struct FrameStyle {
    ImVec2 margin;  // inner margin, left/right and top/bottom
    float rounding;
    float border;
    ImU32 border_colour;
    ImU32 fill;
};

// The frame of the three columns' cards.
inline const FrameStyle kCardStyle{ImVec2(12.0f, 12.0f), 8.0f, 1.5f, IM_COL32(50, 50, 55, 255),
                                   IM_COL32(28, 28, 33, 255)};

class Card {
public:
    explicit Card(float width, const FrameStyle& style = kCardStyle);
    ~Card();
    Card(const Card&) = delete;
    Card& operator=(const Card&) = delete;

    // The content area's width.
    float inner_width() const { return width_ - 2.0f * style_.margin.x; }

private:
    FrameStyle style_;
    ImVec2 start_;
    float width_;
    ImDrawListSplitter splitter_;
    std::optional<ContentEdge> edge_;
};
