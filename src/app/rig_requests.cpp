#include "app/rig_requests.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/operator_actions.hpp"
#include "app/radio_app.hpp"
#include "rigctl/rig_radio.hpp"

namespace {

using rig::Answer;
using rig::Status;

// The raw meter scales the meters panel uses: S9 at 120 with 6 dB per S unit below it (S0 is
// 54 dB under S9) and 2 raw steps per dB above it; SWR 1.0 at 0 and 3.0 at 120; ALC full at 120.
int strength_db(std::uint8_t raw) {
    const double db = raw < 120 ? (raw - 120.0) * 54.0 / 120.0 : (raw - 120.0) / 2.0;
    return static_cast<int>(std::lround(db));
}

std::string decimal(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%f", value);
    return text;
}

std::optional<GainLevel> gain_of(rig::Level level) {
    switch (level) {
        case rig::Level::af: return GainLevel::af_gain;
        case rig::Level::rf: return GainLevel::rf_gain;
        case rig::Level::sql: return GainLevel::squelch;
        case rig::Level::rf_power: return GainLevel::rf_power;
        case rig::Level::mic_gain: return GainLevel::mic_gain;
        case rig::Level::comp: return GainLevel::comp_level;
        case rig::Level::monitor_gain: return GainLevel::monitor_level;
        default: return std::nullopt;
    }
}

std::string level_value(RadioState& s, rig::Level level) {
    if (const auto gain = gain_of(level)) return decimal(gain_level(s, *gain) / 255.0);
    switch (level) {
        case rig::Level::strength: return std::to_string(strength_db(s.s_meter));
        case rig::Level::swr: return decimal(1.0 + 2.0 * s.swr_meter / 120.0);
        default: return decimal(std::min(s.alc_meter / 120.0, 1.0));
    }
}

std::string vfo_token(bool vfo_b) { return vfo_b ? "VFOB" : "VFOA"; }

bool names_active_vfo(const RadioState& s, rig::Vfo vfo) {
    return vfo == rig::Vfo::current || (vfo == rig::Vfo::b) == s.vfo_b_active();
}

// The VFO a split transmits on: the one the client named, else the one not in use.
bool transmit_vfo_is_b(const RadioState& s, rig::Vfo named) {
    return named == rig::Vfo::current ? !s.vfo_b_active() : named == rig::Vfo::b;
}

// Another VFO's frequency is set the way the operator does it: activate it, tune, come back.
void tune_vfo(RadioApp& app, bool vfo_b, std::int64_t hz) {
    const bool back_to_b = app.state.vfo_b_active();
    if (vfo_b == back_to_b) {
        app.set_frequency(hz);
        return;
    }
    select_vfo(app, vfo_b);
    app.set_frequency(hz);
    select_vfo(app, back_to_b);
    app.refresh_lookups();  // the lists follow the frequency in use again
}

Answer ok(std::vector<std::string> values = {}) { return Answer{Status::ok, std::move(values)}; }

struct QueryVisitor {
    RadioApp& app;
    RadioState& s = app.state;

    Answer operator()(const rig::GetFrequency&) { return ok({std::to_string(s.frequency)}); }
    Answer operator()(const rig::SetFrequency& q) {
        app.set_frequency(q.hz);
        return ok();
    }
    Answer operator()(const rig::GetMode&) {
        return ok({rig::mode_token(s.mode, s.is_data_mode), std::to_string(rig::passband_of(s.mode, s.filter))});
    }
    // The buttons the operator would press: the mode, the filter nearest the passband, DATA.
    Answer operator()(const rig::SetMode& q) {
        select_mode(app, q.mode);
        if (q.passband > 0) {
            const std::uint8_t filter = rig::filter_for_passband(q.mode, q.passband);
            if (filter != s.filter) select_filter(app, filter);
        }
        if (q.data != s.is_data_mode) toggle_data_mode(app);
        return ok();
    }
    Answer operator()(const rig::GetVfo&) { return ok({vfo_token(s.vfo_b_active())}); }
    Answer operator()(const rig::SetVfo& q) {
        if (!names_active_vfo(s, q.vfo)) select_vfo(app, q.vfo == rig::Vfo::b);
        return ok();
    }
    Answer operator()(const rig::GetSplit&) {
        const bool tx_on_b = s.split_active != s.vfo_b_active();
        return ok({s.split_active ? "1" : "0", vfo_token(tx_on_b)});
    }
    // In split this radio transmits on the VFO it does not receive on.
    Answer operator()(const rig::SetSplit& q) {
        if (q.on && q.tx_vfo != rig::Vfo::current && names_active_vfo(s, q.tx_vfo)) return Answer{Status::invalid, {}};
        if (q.on != s.split_active) toggle_split(app);
        return ok();
    }
    Answer operator()(const rig::GetSplitFrequency& q) {
        return ok({std::to_string(transmit_vfo_is_b(s, q.tx_vfo) ? s.frequency_b : s.frequency_a)});
    }
    Answer operator()(const rig::SetSplitFrequency& q) {
        tune_vfo(app, transmit_vfo_is_b(s, q.tx_vfo), q.hz);
        return ok();
    }
    Answer operator()(const rig::GetPtt&) { return ok({s.transmitting ? "1" : "0"}); }
    // Without a radio there is nothing to key; receive is always accepted.
    Answer operator()(const rig::SetPtt& q) {
        if (q.on && !app.connected) return Answer{Status::rejected, {}};
        set_transmitting(app, q.on);
        return ok();
    }
    Answer operator()(const rig::GetLevel& q) { return ok({level_value(s, q.level)}); }
    Answer operator()(const rig::SetLevel& q) {
        const auto gain = gain_of(q.level);
        if (!gain) return Answer{Status::invalid, {}};
        set_gain_level(app, *gain, static_cast<std::uint8_t>(std::lround(std::clamp(q.value, 0.0, 1.0) * 255.0)));
        return ok();
    }
};

}  // namespace

Answer answer_rig_query(RadioApp& app, const rig::Query& query) { return std::visit(QueryVisitor{app}, query); }

bool serve_rig_requests(RadioApp& app) {
    if (!app.rig_requests) return false;
    bool served = false;
    while (auto request = app.rig_requests->try_receive()) {
        request->reply(answer_rig_query(app, request->query));
        served = true;
    }
    return served;
}
