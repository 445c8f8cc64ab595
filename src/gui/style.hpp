#pragma once
// The window's dark theme with its few overrides, applied at the start of every frame.
void apply_style();
