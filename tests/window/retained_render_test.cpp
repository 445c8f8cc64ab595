// Drawing only what changed gives, pixel for pixel, the frame drawn whole. A sequence of frames
// of the real interface is drawn both ways with OpenGL in a hidden window, and compared, with the
// frame kept off screen (the portable presenter) and in the window's own back buffer (this
// platform's presenter).
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

#include "app/radio_app.hpp"
#include "gui/render/gl_api.hpp"
#include "gui/render/gl_pixel_texture.hpp"
#include "gui/render/repaint_requests.hpp"
#include "gui/render/offscreen_presenter.hpp"
#include "gui/render/retained_renderer.hpp"
#include "temp_workdir.hpp"
#include "ui_harness.hpp"

namespace {

const ImVec4 kClearColour(0.06f, 0.06f, 0.08f, 1.0f);
constexpr int kWidth = 1200, kHeight = 800;

// Keeps the frame off screen, as the portable presenter does; counts what would reach the window.
class CountingPresenter : public OffscreenPresenter {
public:
    CountingPresenter(const GlApi& gl, int& presented) : OffscreenPresenter(gl, nullptr), presented_(presented) {}
    void present(std::span<const PixelRect>) override { ++presented_; }

private:
    int& presented_;
};

// A hidden window of the interface's size with an OpenGL 3 context, as the program's; the
// first one's context is current, later ones share its objects.
class HiddenWindow {
public:
    explicit HiddenWindow(const HiddenWindow* first = nullptr) {
        if (!first && !glfwInit()) return;
        glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
        glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
        glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
        window_ = glfwCreateWindow(kWidth, kHeight, "retained render test", nullptr, first ? first->get() : nullptr);
        if (window_ && !first) glfwMakeContextCurrent(window_);
        terminates_ = !first;
    }
    ~HiddenWindow() {
        if (window_) glfwDestroyWindow(window_);
        if (terminates_) glfwTerminate();
    }
    GLFWwindow* get() const { return window_; }

private:
    GLFWwindow* window_ = nullptr;
    bool terminates_ = false;
};

// The pixels of the framebuffer bound for reading, bottom row first.
std::vector<unsigned char> read_pixels(int width, int height) {
    std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * height * 4);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

// A picture to look at when the comparison fails (PPM, bottom row first as OpenGL reads it).
void save_picture(const std::filesystem::path& path, int width, int height, const std::vector<unsigned char>& pixels) {
    std::ofstream out(path, std::ios::binary);
    out << "P6 " << width << " " << height << " 255\n";
    for (std::size_t i = 0; i + 3 < pixels.size(); i += 4) out.write(reinterpret_cast<const char*>(&pixels[i]), 3);
}

long area(const std::vector<PixelRect>& rects) {
    long total = 0;
    for (const PixelRect& r : rects) total += r.area();
    return total;
}

class RetainedRenderTest : public ::testing::Test {
protected:
    RetainedRenderTest() {
        AppServices services;
        services.list_ports = [] { return std::vector<std::string>{}; };
        // A fixed clock: the schedule's header shows the minute, which would otherwise turn
        // over between two frames now and then and be redrawn.
        services.wall_seconds = [] { return std::int64_t{1'800'000'000}; };
        app.emplace(services);
        ui.emplace(*app);
        if (!window.get() || !gl_api()) return;
        ImGui_ImplOpenGL3_Init("#version 130");
        ImGui_ImplOpenGL3_NewFrame();  // makes the shaders and uploads the fonts
        set_pixel_texture_maker(make_gl_pixel_texture);  // the scope's trace and waterfall
    }
    ~RetainedRenderTest() override {
        set_pixel_texture_maker(nullptr);
        renderer.reset();
        whole.reset();
        reference_window.reset();
        if (window.get() && gl_api()) ImGui_ImplOpenGL3_Shutdown();
    }

    bool ready() const { return window.get() && gl_api(); }

    // Frames kept off screen, where `read_kept` finds them.
    void keep_off_screen() {
        auto presenter = std::make_unique<CountingPresenter>(*gl_api(), presented);
        const OffscreenFrame* frame = &presenter->frame();
        read_kept = [frame] {
            frame->bind_for_reading();
            auto pixels = read_pixels(frame->width(), frame->height());
            frame->unbind();
            return pixels;
        };
        renderer.emplace(std::move(presenter), kClearColour);

        // The frame drawn whole in an off-screen framebuffer of the same kind.
        draw_whole = [this](const ImDrawData& frame) { return draw_whole_off_screen(frame); };
    }

    std::vector<unsigned char> draw_whole_off_screen(const ImDrawData& frame) {
        const int width = static_cast<int>(frame.DisplaySize.x), height = static_cast<int>(frame.DisplaySize.y);
        if (!whole) whole.emplace(*gl_api());
        whole->resize(width, height);
        whole->bind_for_drawing();
        clear_and_draw(frame);
        whole->bind_for_reading();
        auto pixels = read_pixels(width, height);
        whole->unbind();
        return pixels;
    }

    // Frames kept where the program keeps them on this platform.
    void keep_as_the_program_does() {
        auto presenter = make_window_presenter(window.get());
        ASSERT_TRUE(presenter);
        read_kept = [] {
            // The back buffer, unless the presenter keeps its own framebuffer bound.
            GLint bound = 0;
            glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &bound);
            gl_api()->BindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(bound));
            if (bound == 0) glReadBuffer(GL_BACK);
            return read_pixels(kWidth, kHeight);
        };
        renderer.emplace(std::move(presenter), kClearColour);

        // The frame drawn whole where the program keeps it: off screen, or in the back buffer of
        // a second window, where pixels are stored (and blended) as in the first one's (the two
        // round some edges a level apart).
        reference_window.emplace(&window);
        ASSERT_TRUE(reference_window->get());
        draw_whole = [this](const ImDrawData& frame) {
            GLint kept = 0;
            glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &kept);
            if (kept != 0) return draw_whole_off_screen(frame);
            glfwMakeContextCurrent(reference_window->get());
            clear_and_draw(frame);
            glReadBuffer(GL_BACK);
            auto pixels = read_pixels(kWidth, kHeight);
            glfwMakeContextCurrent(window.get());
            return pixels;
        };
    }

    static void clear_and_draw(const ImDrawData& frame) {
        glViewport(0, 0, static_cast<int>(frame.DisplaySize.x), static_cast<int>(frame.DisplaySize.y));
        glClearColor(kClearColour.x, kClearColour.y, kClearColour.z, kClearColour.w);
        glClear(GL_COLOR_BUFFER_BIT);
        ImGui_ImplOpenGL3_RenderDrawData(const_cast<ImDrawData*>(&frame));
    }

    // Draws the last frame built both ways; the rectangles the retained renderer drew.
    std::vector<PixelRect> draw_and_compare(const std::string& step) {
        const ImDrawData& frame = *ImGui::GetDrawData();
        forward_repaint_requests(*renderer, frame);
        const std::vector<PixelRect> drawn = renderer->draw(frame);
        const std::vector<unsigned char> retained = read_kept();
        const std::vector<unsigned char> reference = draw_whole(frame);
        const int width = static_cast<int>(frame.DisplaySize.x), height = static_cast<int>(frame.DisplaySize.y);

        EXPECT_EQ(retained.size(), reference.size()) << step;
        std::size_t differing = 0;
        for (std::size_t i = 0; i + 3 < std::min(retained.size(), reference.size()); i += 4)
            differing += std::memcmp(&retained[i], &reference[i], 4) != 0;
        EXPECT_EQ(differing, 0u) << step << ": pictures kept in " << workdir.path();
        if (differing) {
            save_picture(workdir.path() / (step + "-retained.ppm"), width, height, retained);
            save_picture(workdir.path() / (step + "-whole.ppm"), width, height, reference);
        }
        return drawn;
    }

    TempWorkdir workdir;
    HiddenWindow window;
    std::optional<RadioApp> app;
    std::optional<UiHarness> ui;
    int presented = 0;
    std::function<std::vector<unsigned char>()> read_kept;
    std::function<std::vector<unsigned char>(const ImDrawData&)> draw_whole;
    std::optional<RetainedRenderer> renderer;
    std::optional<OffscreenFrame> whole;
    std::optional<HiddenWindow> reference_window;
};

struct Step {
    const char* name;
    std::function<void(RadioApp&, UiHarness&)> act;
};

// A sweep of the scope: a noise floor that changes with `seed`, and a carrier.
void take_sweep(RadioApp& app, unsigned seed) {
    ScopeSweep sweep;
    sweep.low_hz = 7'098'000;
    sweep.high_hz = 7'148'000;
    sweep.points.resize(kScopePoints);
    for (std::size_t i = 0; i < kScopePoints; ++i)
        sweep.points[i] = static_cast<std::uint8_t>(20 + (i * 7 + seed * 13) % 11);
    sweep.points[100 + seed % 5] = 140;
    app.scope.take(sweep);
}

const Step kSteps[] = {
    {"first_frame", [](RadioApp&, UiHarness& ui) { ui.frame(); }},
    {"s_meter_rises", [](RadioApp& app, UiHarness& ui) { app.state.s_meter = 150; ui.frame(); }},
    {"s_meter_falls", [](RadioApp& app, UiHarness& ui) { app.state.s_meter = 20; ui.frame(); }},
    {"connected", [](RadioApp& app, UiHarness& ui) { app.link.connected = true; ui.frame(); }},
    {"tuned", [](RadioApp& app, UiHarness& ui) { app.set_frequency(7'123'450); ui.frame(); }},
    {"longer_status", [](RadioApp& app, UiHarness& ui) { app.status_text = "Import de 1200 stations..."; ui.frame(); }},
    {"pointer_on_a_band_button", [](RadioApp&, UiHarness& ui) { ui.move_to(ImVec2(838, 121)); }},
    {"pointer_on_the_knob", [](RadioApp&, UiHarness& ui) { ui.move_to(ImVec2(198, 320)); }},
    {"gains_window_opens", [](RadioApp&, UiHarness& ui) { ui.view.show_gains_window = true; ui.frames(2); }},
    {"memory_window_opens", [](RadioApp&, UiHarness& ui) { ui.view.show_memory_window = true; ui.frames(2); }},
    {"level_moves_under_a_window", [](RadioApp& app, UiHarness& ui) { app.state.af_gain = 200; ui.frame(); }},
    {"gains_window_closes", [](RadioApp&, UiHarness& ui) { ui.view.show_gains_window = false; ui.frame(); }},
    {"transmitting", [](RadioApp& app, UiHarness& ui) {
         app.state.transmitting = true;
         app.state.po_meter = 180;
         ui.frame();
     }},
    {"memory_tab", [](RadioApp&, UiHarness& ui) { ui.view.side_tab = 1; ui.frame(); }},
    {"pointer_leaves", [](RadioApp&, UiHarness& ui) { ui.move_to(ImVec2(-100, -100)); }},
    {"scope_opens", [](RadioApp& app, UiHarness& ui) {
         app.scope.open = true;
         // More rows than a tile is high, so that a row moved wrongly shows below the new ones.
         for (unsigned seed = 10; seed < 40; ++seed) take_sweep(app, seed);
         ui.frames(2);
     }},
    {"a_sweep_scrolls_the_waterfall", [](RadioApp& app, UiHarness& ui) { take_sweep(app, 1); ui.frame(); }},
    {"two_sweeps_between_frames", [](RadioApp& app, UiHarness& ui) {
         take_sweep(app, 2);
         take_sweep(app, 3);
         ui.frame();
     }},
    {"a_sweep_under_a_window", [](RadioApp& app, UiHarness& ui) {
         ui.view.show_gains_window = true;
         ui.frames(2);
         take_sweep(app, 4);
         ui.frame();
     }},
    {"a_sweep_once_it_is_gone", [](RadioApp& app, UiHarness& ui) {
         ui.view.show_gains_window = false;
         take_sweep(app, 5);
         ui.frame();
     }},
    {"a_sweep_again", [](RadioApp& app, UiHarness& ui) { take_sweep(app, 6); ui.frame(); }},
};

}  // namespace

TEST_F(RetainedRenderTest, EveryFrameKeptOffScreenEqualsTheFrameDrawnWhole) {
    ASSERT_TRUE(ready()) << "no OpenGL 3 context";
    keep_off_screen();
    for (const Step& step : kSteps) {
        step.act(*app, *ui);
        draw_and_compare(step.name);
    }
    ImGui::GetIO().DisplaySize = ImVec2(1000, 700);  // the window made smaller
    ui->frames(2);
    draw_and_compare("window_resized");
}

TEST_F(RetainedRenderTest, EveryFrameKeptAsTheProgramDoesEqualsTheFrameDrawnWhole) {
    ASSERT_TRUE(ready()) << "no OpenGL 3 context";
    keep_as_the_program_does();
    for (const Step& step : kSteps) {
        step.act(*app, *ui);
        draw_and_compare(step.name);
    }
}

TEST_F(RetainedRenderTest, ASmallChangeIsDrawnSmallAndNoChangeNotAtAll) {
    ASSERT_TRUE(ready()) << "no OpenGL 3 context";
    keep_off_screen();
    ui->frame();
    draw_and_compare("first");
    const int after_first = presented;

    app->state.s_meter = 150;
    ui->frame();
    const std::vector<PixelRect> drawn = draw_and_compare("meter");
    EXPECT_FALSE(drawn.empty());
    EXPECT_LT(area(drawn), 1200L * 800L / 50L);
    EXPECT_EQ(presented, after_first + 1);

    ui->frame();
    EXPECT_TRUE(draw_and_compare("again").empty());
    EXPECT_EQ(presented, after_first + 1);
}

TEST_F(RetainedRenderTest, AnExposedWindowIsPresentedAgainWithoutDrawing) {
    ASSERT_TRUE(ready()) << "no OpenGL 3 context";
    keep_off_screen();
    ui->frame();
    draw_and_compare("first");
    const int after_first = presented;
    renderer->window_exposed();
    ui->frame();
    EXPECT_TRUE(draw_and_compare("exposed").empty());
    EXPECT_EQ(presented, after_first + 1);
}
