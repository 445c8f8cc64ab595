#pragma once
class RadioApp;
struct ViewState;
// The bar across the top: window toggles, version, connection lamp, status and connect controls.
// Returns its height.
float draw_top_bar(RadioApp& app, ViewState& view);
