#pragma once
class RadioApp;
// A thin bar along the bottom edge showing the general status text. Returns its height.
float draw_status_bar(const RadioApp& app);
