#pragma once
// Fixed sizes of the main window's bars, shared by the layout and its tests.
inline constexpr float kTopBarPadding = 8.0f;
inline constexpr float kStatusBarPadding = 4.0f;
inline constexpr float kCentralPadding = 10.0f;
