#pragma once
// How much of what the window shows something changed. Ordered, so that the larger of two is what
// both changed together: `std::max(a, b)`.
enum class ShownChange {
    none,    // nothing the window shows
    meters,  // meter readings only: they can wait a little for the next scope sweep
    other,   // anything else
};
