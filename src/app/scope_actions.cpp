#include "app/scope_actions.hpp"

#include <cmath>

#include "app/radio_app.hpp"

void show_scope(RadioApp& app, bool open) {
    if (app.scope.open == open) return;
    app.scope.open = open;
    app.send_if_connected(SetScopeOutput{open});
}

void select_scope_span(RadioApp& app, std::uint32_t half_span_hz) { app.send_if_connected(SetScopeSpan{half_span_hz}); }

void set_scope_fixed(RadioApp& app, bool fixed) { app.send_if_connected(SetScopeFixed{fixed}); }

void select_scope_speed(RadioApp& app, std::uint8_t speed) {
    app.scope.speed = speed;
    app.send_if_connected(SetScopeSpeed{speed});
}

void tune_from_scope(RadioApp& app, std::int64_t hz) {
    const auto step = static_cast<std::int64_t>(app.vfo_step);
    app.set_frequency(step > 0 ? std::llround(static_cast<double>(hz) / static_cast<double>(step)) * step : hz);
}
