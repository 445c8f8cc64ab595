#pragma once
// The rounded frame that holds each panel of the central columns. The frame is drawn behind the
// content once the content's height is known.
#include <imgui.h>

class Card {
public:
    explicit Card(float width);
    ~Card();
    Card(const Card&) = delete;
    Card& operator=(const Card&) = delete;

    // The content area's width.
    float inner_width() const { return width_ - 2.0f * kMargin; }
    static constexpr float kMargin = 12.0f;

private:
    ImVec2 start_;
    float width_;
};
