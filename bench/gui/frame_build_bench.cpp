// Time to build one frame of the whole interface (Dear ImGui's NewFrame, every panel, Render) in
// the headless harness, with the S-meter moving on every frame as it does while connected, first
// with the front panel alone, then with every floating window open; then the time to find what
// changed since the frame before, and how much of the window that is. First of all, the time to
// build the fonts' atlas, and its size.
//
// Usage: frame_build_bench [frames]   (default 3000)
#include <imgui.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#include "app/radio_app.hpp"
#include "gui/fonts/font_set.hpp"
#include "gui/render/frame_damage.hpp"
#include "temp_workdir.hpp"
#include "ui_harness.hpp"

namespace {

using Clock = std::chrono::steady_clock;

double percentile(const std::vector<double>& sorted, double fraction) {
    const auto rank = static_cast<std::size_t>(fraction * static_cast<double>(sorted.size() - 1) + 0.5);
    return sorted[std::min(rank, sorted.size() - 1)];
}

void measure(const char* name, RadioApp& app, UiHarness& ui, int frames) {
    std::mt19937 noise(7300);
    std::uniform_int_distribution<int> reading(0, 241);
    ui.frames(3);  // windows that appear settle first
    FrameDamage damage;
    std::vector<double> build, compare;
    double damaged = 0.0;
    int vertices = 0;
    for (int i = 0; i < frames; ++i) {
        app.state.s_meter = static_cast<std::uint8_t>(reading(noise));
        const auto start = Clock::now();
        ui.frame();
        const auto built = Clock::now();
        const auto rects = damage.next(*ImGui::GetDrawData());
        compare.push_back(std::chrono::duration<double, std::micro>(Clock::now() - built).count());
        build.push_back(std::chrono::duration<double, std::micro>(built - start).count());
        for (const PixelRect& rect : rects) damaged += static_cast<double>(rect.area());
        vertices = ImGui::GetDrawData()->TotalVtxCount;
    }
    std::sort(build.begin(), build.end());
    std::sort(compare.begin(), compare.end());
    std::printf("%s (%d vertices)\n", name, vertices);
    std::printf("  frame build     p50 %6.0f us  p99 %6.0f us  max %6.0f us\n", percentile(build, 0.5),
                percentile(build, 0.99), build.back());
    std::printf("  damage search   p50 %6.0f us  p99 %6.0f us  max %6.0f us  %.0f damaged pixels a frame\n",
                percentile(compare, 0.5), percentile(compare, 0.99), compare.back(), damaged / frames);
}

}  // namespace

void measure_fonts() {
    ImFontAtlas atlas;
    const auto start = Clock::now();
    build_fonts(atlas);
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    atlas.GetTexDataAsRGBA32(&pixels, &width, &height);
    int glyphs = 0;
    for (const ImFont* font : atlas.Fonts) glyphs += font->Glyphs.Size;
    std::printf("fonts: %d glyphs in a %d x %d atlas (%.1f MB as RGBA), built in %.0f ms\n", glyphs, width, height,
                width * height * 4 / 1048576.0, ms);
}

int main(int argc, char** argv) {
    const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3000;
    measure_fonts();
    TempWorkdir workdir;
    AppServices services;
    services.list_ports = [] { return std::vector<std::string>{}; };
    RadioApp app(services);
    app.link.connected = true;  // drawn as online; no link is needed to move the meter
    UiHarness ui(app);

    measure("front panel", app, ui, frames);
    ui.view.show_comm_window = ui.view.show_memory_window = ui.view.show_csv_window = true;
    ui.view.show_gains_window = ui.view.show_wiki_window = true;
    measure("every window open", app, ui, frames);
    return 0;
}
