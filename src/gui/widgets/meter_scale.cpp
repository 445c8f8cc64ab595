/*
 * Turns raw meter bytes into segment counts, colours and short texts, with no state between calls.
 * Each conversion divides by its meter's full-scale constant, then limits the result, so readings
 * past full scale show the end value or an over-range text.
 */
#include "gui/widgets/meter_scale.hpp"

#include "app/s_meter.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr float kSUnit = 13.0f;

// Rounds halves away from zero, as std::round does.
int rounded(float value) { return static_cast<int>(std::round(value)); }

// The reading rounded, no higher than `cap`, followed by its unit.
std::string capped(float value, int cap, const char* unit) { return std::to_string(std::min(rounded(value), cap)) + unit; }

// Rounds down, unlike rounded: an S unit shows only once it is fully reached, so raw 25 (25 / 13 =
// 1.92) counts as 1.
std::string whole(float value) { return std::to_string(static_cast<int>(std::floor(value))); }

// The clamp must come before the cast, because converting an out-of-range float to an 8-bit
// integer is undefined. The cast drops the fraction.
std::uint8_t channel(float value) { return static_cast<std::uint8_t>(std::clamp(value, 0.0f, 255.0f)); }

}  // namespace

// For power, a reading of 106 gives 106 / 213 = 0.498 of the scale, times 24 is 11.9, so 12
// segments light.
int lit_segments(std::uint8_t reading, float full_scale) {
    const float share = std::clamp(static_cast<float>(reading) / full_scale, 0.0f, 1.0f);
    return rounded(share * static_cast<float>(kMeterSegments));
}

Rgb segment_colour(int index, bool lit) {
    if (index < 14) return lit ? Rgb{0, 230, 118} : Rgb{10, 45, 25};
    if (index < 20) return lit ? Rgb{255, 215, 0} : Rgb{55, 45, 10};
    return lit ? Rgb{255, 40, 40} : Rgb{55, 15, 15};
}

std::string s_meter_text(std::uint8_t raw) {
    const float r = raw;
    if (r < kSUnit) return "S0";
    if (raw < kS9Raw) return std::string("S").append(whole(r / kSUnit));
    return std::string("S9 +").append(std::to_string(s_meter_db(raw))).append("dB");
}

// One raw step is 100 / 213 = 0.469 W, so raw 100 shows 47W; from 213 up the cap holds it at 100W.
std::string power_text(std::uint8_t raw) {
    const float watts_per_step = 100.0f / full_scale::power;
    return capped(raw * watts_per_step, 100, "W");
}

// Linear from 1.0 at raw 0 to 3.0 at raw 120: raw 60 gives 1 + 120 / 120 = 2.0. Raw 121 is the
// first to show the over-range text.
std::string swr_text(std::uint8_t raw) {
    if (raw == 0) return "1.0";
    if (raw > full_scale::swr) return ">3.0";
    char text[8];
    std::snprintf(text, sizeof text, "%.1f", 1.0f + 2.0f * static_cast<float>(raw) / full_scale::swr);
    return text;
}

std::string alc_text(std::uint8_t raw) {
    return capped(static_cast<float>(raw) / full_scale::alc * 100.0f, 100, "%");
}

// Full scale works out at 25.5, which would round to 26; the cap keeps it at 25.
std::string compression_text(std::uint8_t raw) {
    return capped(static_cast<float>(raw) / full_scale::compression * 25.5f, 25, "dB");
}

// Two blends that meet at half scale. The first goes from (0, 230, 118) to (255, 215, 0), the
// second from there to (255, 0, 40), so there is no colour jump at x = 0.5.
Rgb s_meter_colour(std::uint8_t raw) {
    const float x = std::min(static_cast<float>(raw) / full_scale::s, 1.0f);
    if (x < 0.5f) {
        const float t = 2.0f * x;
        return {channel(255.0f * t), channel(230.0f - 15.0f * t), channel(118.0f * (1.0f - t))};
    }
    const float t = 2.0f * (x - 0.5f);
    return {255, channel(215.0f * (1.0f - t)), channel(40.0f * t)};
}
