/*
 * Maps the radio's frequency and passband linearly onto the sweep's rectangle and draws the band
 * first, the dial line over it. The sweep's high edge must lie above its low one, as their
 * difference divides.
 */
#include "gui/widgets/dial_marker.hpp"

#include <algorithm>

#include "app/radio_state.hpp"
#include "comm/scope_sweep.hpp"
#include "common/ic7300.hpp"

namespace {
const ImU32 kDial = IM_COL32(255, 80, 80, 255);
const ImU32 kPassband = IM_COL32(255, 255, 255, 40);
}  // namespace

void draw_dial_marker(ImDrawList* draw, ImVec2 min, ImVec2 max, const ScopeSweep& sweep, const RadioState& radio) {
    const double span = static_cast<double>(sweep.high_hz - sweep.low_hz);
    // Works in double because a float can't hold each whole hertz above 16,777,216.
    const auto x_of = [&](double hz) {
        return min.x + static_cast<float>((hz - static_cast<double>(sweep.low_hz)) / span) * (max.x - min.x);
    };
    const double dial = static_cast<double>(radio.frequency);
    const double width = static_cast<double>(ic7300::passband_hz(radio.mode, radio.filter));
    double from = dial - width / 2.0, to = dial + width / 2.0;
    if (radio.mode == Mode::usb) from = dial, to = dial + width;
    if (radio.mode == Mode::lsb) from = dial - width, to = dial;
    // A band wholly outside the sweep has both ends clamped to the same edge, so x1 > x0 fails and
    // nothing is drawn.
    const float x0 = std::clamp(x_of(from), min.x, max.x), x1 = std::clamp(x_of(to), min.x, max.x);
    if (x1 > x0) draw->AddRectFilled(ImVec2(x0, min.y), ImVec2(x1, max.y), kPassband);
    const float x = x_of(dial);
    if (x >= min.x && x <= max.x) draw->AddLine(ImVec2(x, min.y), ImVec2(x, max.y), kDial, 1.5f);
}
