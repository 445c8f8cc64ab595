#pragma once
// Small layout helpers for the panels.

// Narrows the room Dear ImGui reports as available (GetContentRegionAvail, text wrapping) to end
// at `right`, for the life of the object, so a panel inside a column measures the column and not
// the whole window.
class ContentEdge {
public:
    explicit ContentEdge(float right);
    ~ContentEdge();
    ContentEdge(const ContentEdge&) = delete;
    ContentEdge& operator=(const ContentEdge&) = delete;

private:
    float saved_;
};

// Moves the layout cursor so that an item `width` wide sits in the middle of the room left.
void centre_next_item(float width);

// Leaves exactly `points` between the item above and the next one (Dear ImGui's own item
// spacing included).
void vertical_space(float points);

// A horizontal line across the room left, in the middle of `spacing` points of height. Dear
// ImGui's own separator runs to the window's edge, across the other columns.
void horizontal_rule(float spacing);

// A vertical line one point wide, as high as the line of items it stands in (the item before it
// on the same line gives the height). It takes no room of its own: it is drawn over the first
// point of the spacing that follows it.
void vertical_rule();
