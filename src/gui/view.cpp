#include "gui/view.hpp"

#include <imgui.h>

#include <algorithm>

#include "app/pump.hpp"
#include "app/utc_time.hpp"
#include "app/radio_app.hpp"
#include "gui/panels/central_panel.hpp"
#include "gui/panels/floating_windows.hpp"
#include "gui/panels/status_bar.hpp"
#include "gui/operator_keys.hpp"
#include "gui/panels/top_bar.hpp"
#include "gui/style.hpp"
#include "gui/view_state.hpp"

FrameRequest draw_frame(RadioApp& app, ViewState& view) { return draw_updated_frame(app, view, pump(app, Clock::now()).taken); }

FrameRequest draw_updated_frame(RadioApp& app, ViewState& view, bool news) {
    FrameRequest request;
    const std::int64_t wall_seconds = app.wall_seconds();
    const UtcTime utc = utc_time_of(wall_seconds);
    request.repaint_now = news;

    apply_style();
    const float top = draw_top_bar(app, view);
    draw_floating_windows(app, view);
    const float bottom = draw_status_bar(app.status_text);
    draw_central_panel(app, view, utc, top, bottom);
    handle_operator_keys(app, view);

    // The blinking step digit needs frames while the pointer rests on the VFO card; the transmit
    // limit's countdown a frame each second; the schedule's UTC minute and on-air marks a frame
    // when the minute turns, even with nothing else going on.
    if (view.vfo_hovered) request.repaint_after = std::chrono::milliseconds(150);
    const auto now = Clock::now();
    const std::optional<Clock::duration> next_minute = std::chrono::seconds(60 - wall_seconds % 60);
    const std::optional<Clock::duration> countdown =
        app.state.transmitting ? app.transmission.until_countdown_changes(now) : std::nullopt;
    for (const auto wait : {countdown, next_minute}) {
        if (!wait) continue;
        const auto due = std::chrono::ceil<std::chrono::milliseconds>(*wait);
        request.repaint_after = request.repaint_after ? std::min(*request.repaint_after, due) : due;
    }
    return request;
}
