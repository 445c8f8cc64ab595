#include "gui/windows/scope_window.hpp"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/radio_app.hpp"
#include "app/scope_actions.hpp"
#include "gui/fonts/display_text.hpp"
#include "gui/widgets/console_button.hpp"
#include "gui/widgets/text.hpp"
#include "gui/widgets/pixel_texture.hpp"
#include "gui/widgets/trace_image.hpp"
#include "common/ic7300.hpp"

namespace {

constexpr float kSpectrumHeight = 150.0f;
constexpr float kAxisHeight = 16.0f;
constexpr float kWaterfallMinHeight = 120.0f;
const ImU32 kBackground = IM_COL32(10, 12, 18, 255);
const ImU32 kDial = IM_COL32(255, 80, 80, 255);
const ImU32 kPassband = IM_COL32(255, 255, 255, 40);
const ImU32 kGrid = IM_COL32(60, 60, 70, 255);
const ImU32 kLit = IM_COL32(33, 150, 243, 255);

// Dark blue through cyan, yellow and red, for points 0 to 160; packed as the texture's RGBA.
std::uint32_t waterfall_colour(float point) {
    struct Stop {
        float at, r, g, b;
    };
    static constexpr Stop kStops[] = {{0.0f, 0, 0, 30},     {0.25f, 0, 40, 140},  {0.45f, 0, 160, 200},
                                      {0.65f, 240, 230, 40}, {0.85f, 250, 120, 0}, {1.0f, 255, 20, 20}};
    const float t = std::clamp(point / kScopeTop, 0.0f, 1.0f);
    std::size_t i = 1;
    while (i + 1 < std::size(kStops) && kStops[i].at < t) ++i;
    const Stop& a = kStops[i - 1];
    const Stop& b = kStops[i];
    const float f = (t - a.at) / (b.at - a.at);
    const auto mix = [f](float x, float y) { return static_cast<std::uint32_t>(std::lround(x + (y - x) * f)); };
    return mix(a.r, b.r) | (mix(a.g, b.g) << 8) | (mix(a.b, b.b) << 16) | 0xFF000000u;
}

// One row of the waterfall across `into.size()` pixels, the points between pixels interpolated.
void waterfall_row(std::span<const std::uint8_t> points, std::span<std::uint32_t> into) {
    const float per_pixel = static_cast<float>(points.size()) / static_cast<float>(into.size());
    const float last = static_cast<float>(points.size() - 1);
    for (std::size_t x = 0; x < into.size(); ++x) {
        const float at = std::clamp((static_cast<float>(x) + 0.5f) * per_pixel - 0.5f, 0.0f, last);
        const auto left = static_cast<std::size_t>(at);
        const std::size_t right = std::min(left + 1, points.size() - 1);
        const float share = at - static_cast<float>(left);
        into[x] = waterfall_colour(static_cast<float>(points[left]) * (1.0f - share) +
                                   static_cast<float>(points[right]) * share);
    }
}

// Writes into `texture` the rows of the sweeps taken since it was last written; how many.
std::uint64_t update_waterfall(const ScopeState& scope, PixelTexture& texture) {
    // Sweeps already in the texture; a new texture, or one of a new width, has none.
    static const PixelTexture* filled = nullptr;
    static int filled_width = 0;
    static std::uint64_t written = 0;
    if (filled != &texture || filled_width != texture.width()) filled = &texture, filled_width = texture.width(), written = 0;
    const std::uint64_t missing = std::min<std::uint64_t>(scope.waterfall_rows_written() - written, ScopeState::kWaterfallRows);
    std::vector<std::uint32_t> rgba(static_cast<std::size_t>(texture.width()));
    for (std::uint64_t age = missing; age-- > 0;) {
        const std::size_t index = (scope.newest_row() + age) % ScopeState::kWaterfallRows;
        waterfall_row(scope.ring_row(index), rgba);
        texture.write_rows(static_cast<int>(index), 1, rgba);
    }
    const bool fresh = written == 0;
    written = scope.waterfall_rows_written();
    return fresh ? ScopeState::kWaterfallRows : missing;
}

// The waterfall, newest row at the top, one texture row per pixel row: a new sweep moves the rows
// drawn down one and draws one row, instead of drawing all of them again.
void draw_waterfall(ImDrawList* draw, ImVec2 min, ImVec2 max, const ScopeState& scope) {
    min = ImVec2(std::floor(min.x), std::floor(min.y));
    const int width = static_cast<int>(max.x - min.x);
    const int rows = std::min(static_cast<int>(max.y - min.y), static_cast<int>(ScopeState::kWaterfallRows));
    PixelTexture* texture = pixel_texture(TextureUse::waterfall, width, static_cast<int>(ScopeState::kWaterfallRows));
    if (!texture) {
        draw->AddRectFilled(min, max, kBackground);
        return;
    }
    const std::uint64_t written = update_waterfall(scope, *texture);
    const ImVec2 end(min.x + static_cast<float>(width), min.y + static_cast<float>(rows));
    // The texture repeats downwards from the newest row.
    const float total = static_cast<float>(ScopeState::kWaterfallRows);
    const float top = static_cast<float>(scope.newest_row()) / total;
    draw->AddImage(texture->id(), min, end, ImVec2(0.0f, top), ImVec2(1.0f, top + static_cast<float>(rows) / total));
    if (end.y < max.y) draw->AddRectFilled(ImVec2(min.x, end.y), ImVec2(end.x, max.y), kBackground);
    if (written == 0) return;
    if (written < static_cast<std::uint64_t>(rows)) scroll_area(min, end, static_cast<int>(written), texture->id());
    else repaint_area(min, end);
}

std::string span_label(std::uint32_t half_span_hz) {
    char text[16];
    if (half_span_hz % 1000 == 0) std::snprintf(text, sizeof text, "±%u k", half_span_hz / 1000);
    else std::snprintf(text, sizeof text, "±%.1f k", half_span_hz / 1000.0);
    return text;
}

// "14.074" (MHz with kHz) for the axis; a finer "14.0745" on narrow spans.
std::string axis_label(std::int64_t hz, std::int64_t span) {
    char text[24];
    if (span <= 20'000) std::snprintf(text, sizeof text, "%.4f", static_cast<double>(hz) / 1e6);
    else std::snprintf(text, sizeof text, "%.3f", static_cast<double>(hz) / 1e6);
    return text;
}

void draw_controls(RadioApp& app, const std::optional<ScopeSweep>& sweep) {
    const bool centred = !sweep || sweep->mode == scope_mode::center || sweep->mode == scope_mode::scroll_center;
    const std::int64_t half = sweep ? (sweep->high_hz - sweep->low_hz) / 2 : 0;
    for (std::uint32_t span : kScopeHalfSpans) {
        const std::string label = span_label(span) + "##span" + std::to_string(span);
        if (console_button(to_display(label).c_str(), centred && half == span, kLit, 54.0f, 22.0f))
            select_scope_span(app, span);
        ImGui::SameLine(0.0f, 4.0f);
    }
    ImGui::SameLine(0.0f, 8.0f);
    if (console_button("CENTRE", centred, kLit, 56.0f, 22.0f)) set_scope_fixed(app, false);
    ImGui::SameLine(0.0f, 4.0f);
    if (console_button("FIXE", !centred, kLit, 56.0f, 22.0f)) set_scope_fixed(app, true);
    static constexpr const char* kSpeeds[] = {"RAP", "MOY", "LENT"};
    for (std::uint8_t speed = 0; speed < 3; ++speed) {
        ImGui::SameLine(0.0f, speed == 0 ? 8.0f : 4.0f);
        if (console_button(kSpeeds[speed], app.scope.speed == speed, kLit, 40.0f, 22.0f)) select_scope_speed(app, speed);
    }
}

// The trace, painted into a texture of its own pixel for pixel: a new sweep uploads and redraws
// only the boxes of pixels that changed.
void draw_trace(ImDrawList* draw, ImVec2 min, ImVec2 max, const ScopeState& scope) {
    static TraceImage image;
    static std::uint64_t painted = 0;  // sweeps counted when the image was last painted
    min = ImVec2(std::floor(min.x), std::floor(min.y));
    const int width = static_cast<int>(max.x - min.x), height = static_cast<int>(max.y - min.y);
    PixelTexture* texture = pixel_texture(TextureUse::trace, width, height);
    if (!texture) {
        draw->AddRectFilled(min, max, kBackground);
        return;
    }
    const bool resized = image.width() != width || image.height() != height;
    if (resized || painted != scope.waterfall_rows_written()) {
        painted = scope.waterfall_rows_written();
        const std::vector<TraceImage::Box> changed = image.paint(scope.latest()->points, kScopeTop, width, height);
        if (!changed.empty()) {
            int first = height, last = 0;
            for (const TraceImage::Box& box : changed) {
                first = std::min(first, box.y0), last = std::max(last, box.y1);
                repaint_area(ImVec2(min.x + static_cast<float>(box.x0), min.y + static_cast<float>(box.y0)),
                             ImVec2(min.x + static_cast<float>(box.x1), min.y + static_cast<float>(box.y1)));
            }
            texture->write_rows(first, last - first,
                                image.pixels().subspan(static_cast<std::size_t>(first) * static_cast<std::size_t>(width),
                                                       static_cast<std::size_t>(last - first) *
                                                           static_cast<std::size_t>(width)));
        }
    }
    draw->AddImage(texture->id(), min, ImVec2(min.x + static_cast<float>(width), min.y + static_cast<float>(height)));
}

// The operating frequency as a line, its passband as a light band.
void draw_dial(ImDrawList* draw, ImVec2 min, ImVec2 max, const ScopeSweep& sweep, const RadioState& s) {
    const double span = static_cast<double>(sweep.high_hz - sweep.low_hz);
    const auto x_of = [&](double hz) {
        return min.x + static_cast<float>((hz - static_cast<double>(sweep.low_hz)) / span) * (max.x - min.x);
    };
    const double dial = static_cast<double>(s.frequency);
    const double width = static_cast<double>(ic7300::passband_hz(s.mode, s.filter));
    double from = dial - width / 2.0, to = dial + width / 2.0;
    if (s.mode == mode_code::usb) from = dial, to = dial + width;
    if (s.mode == mode_code::lsb) from = dial - width, to = dial;
    const float x0 = std::clamp(x_of(from), min.x, max.x), x1 = std::clamp(x_of(to), min.x, max.x);
    if (x1 > x0) draw->AddRectFilled(ImVec2(x0, min.y), ImVec2(x1, max.y), kPassband);
    const float x = x_of(dial);
    if (x >= min.x && x <= max.x) draw->AddLine(ImVec2(x, min.y), ImVec2(x, max.y), kDial, 1.5f);
}

void draw_axis(ImDrawList* draw, ImVec2 min, ImVec2 max, const ScopeSweep& sweep) {
    const std::int64_t span = sweep.high_hz - sweep.low_hz;
    constexpr int kTicks = 4;
    for (int t = 0; t <= kTicks; ++t) {
        const float x = min.x + (max.x - min.x) * static_cast<float>(t) / kTicks;
        draw->AddLine(ImVec2(x, min.y), ImVec2(x, min.y + 4.0f), kGrid);
        const std::string label = axis_label(sweep.low_hz + span * t / kTicks, span);
        const float w = ImGui::CalcTextSize(label.c_str()).x;
        const float at = std::clamp(x - w / 2.0f, min.x, max.x - w);
        draw->AddText(ImVec2(at, min.y + 3.0f), IM_COL32(170, 170, 170, 255), label.c_str());
    }
}

// Why no sweep comes, and what the operator can do about it; nothing when sweeps are expected.
// True when it said something.
bool draw_notice(RadioApp& app) {
    constexpr ImU32 kWarning = IM_COL32(255, 145, 0, 255);
    switch (scope_notice(app)) {
        case ScopeNotice::none: return false;
        case ScopeNotice::slow_line:
            ImGui::PushStyleColor(ImGuiCol_Text, kWarning);
            wrapped_text("Le spectre demande une liaison à 115200 bauds : choisissez-la dans « Configuration COM » "
                         "et dans le menu « CI-V USB Baud Rate » de la radio.");
            ImGui::PopStyleColor();
            return true;
        case ScopeNotice::radio_scope_off:
            coloured_text("Le spectre est éteint sur la radio", kWarning);
            if (text_button("Allumer le spectre de la radio")) switch_radio_scope_on(app);
            return true;
        case ScopeNotice::no_sweeps: coloured_text("Plus de spectre reçu de la radio", kWarning); return true;
    }
    return false;
}

}  // namespace

void draw_scope_content(RadioApp& app) {
    const ScopeState& scope = app.scope;
    const std::optional<ScopeSweep>& sweep = scope.latest();
    draw_controls(app, sweep);
    const bool noticed = draw_notice(app);
    if (!sweep) {
        if (!app.connected)
            coloured_text("Transceiver non connecté", IM_COL32(160, 160, 160, 255));
        else if (!noticed)
            coloured_text("En attente du spectre…", IM_COL32(160, 160, 160, 255));
        return;
    }
    if (sweep->out_of_range || sweep->points.size() != kScopePoints) {
        coloured_text("Hors plage", IM_COL32(255, 145, 0, 255));
        return;
    }

    const ImVec2 size = ImGui::GetContentRegionAvail();
    const float waterfall_height = std::max(kWaterfallMinHeight, size.y - kSpectrumHeight - kAxisHeight);
    const ImVec2 origin = ImGui::GetCursorScreenPos();
    const float width = std::max(size.x, 100.0f);
    // One surface for the clicks and the wheel over the trace and the waterfall.
    ImGui::InvisibleButton("##scope_surface", ImVec2(width, kSpectrumHeight + kAxisHeight + waterfall_height));
    const bool clicked = ImGui::IsItemClicked(ImGuiMouseButton_Left);
    const bool hovered = ImGui::IsItemHovered();

    ImDrawList* draw = ImGui::GetWindowDrawList();
    const ImVec2 trace_min = origin, trace_max(origin.x + width, origin.y + kSpectrumHeight);
    draw_trace(draw, trace_min, trace_max, scope);
    draw_dial(draw, trace_min, trace_max, *sweep, app.state);
    draw_axis(draw, ImVec2(origin.x, trace_max.y), ImVec2(origin.x + width, trace_max.y + kAxisHeight), *sweep);

    const ImVec2 fall_min(origin.x, trace_max.y + kAxisHeight);
    draw_waterfall(draw, fall_min, ImVec2(origin.x + width, fall_min.y + waterfall_height), scope);

    if (clicked || (hovered && ImGui::GetIO().MouseWheel != 0.0f)) {
        const float share = std::clamp((ImGui::GetIO().MousePos.x - origin.x) / width, 0.0f, 1.0f);
        if (clicked)
            tune_from_scope(app, sweep->low_hz + std::llround(share * static_cast<double>(sweep->high_hz - sweep->low_hz)));
        else
            app.set_frequency(static_cast<std::int64_t>(app.state.frequency) +
                              static_cast<std::int64_t>(ImGui::GetIO().MouseWheel) * static_cast<std::int64_t>(app.vfo_step));
    }
}
