#include "app/rig_requests.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <type_traits>
#include <variant>

#include "app/cw_keying.hpp"
#include "app/operator_actions.hpp"
#include "app/radio_app.hpp"
#include "app/s_meter.hpp"
#include "comm/cw_text.hpp"
#include "rigctl/rig_radio.hpp"

namespace {

using rig::Answer;
using rig::Status;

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

// Levels as the meters panel scales them: the S-meter's own scale (s_meter.hpp), SWR 1.0 at 0 and
// 3.0 at 120, ALC full at 120.
std::string level_value(RadioState& s, rig::Level level) {
    if (const auto gain = gain_of(level)) return decimal(gain_level(s, *gain) / 255.0);
    switch (level) {
        case rig::Level::keyer_speed: return std::to_string(civ::cw::wpm_of_level(s.keyer_speed));
        case rig::Level::strength: return std::to_string(s_meter_db(s.s_meter));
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

// The mode answer of one VFO: its token and the passband of its filter.
std::vector<std::string> mode_values(StoredVfo vfo) {
    return {rig::mode_token(vfo.mode, vfo.is_data_mode), std::to_string(ic7300::passband_hz(vfo.mode, vfo.filter))};
}

// The filter a client's passband asks for; none (0 or less) keeps the VFO's own.
std::uint8_t filter_for(StoredVfo vfo, Mode mode, std::int64_t passband) {
    return passband > 0 ? rig::filter_for_passband(mode, passband) : vfo.filter;
}

// True when the radio's VFO changed for it.
bool make_client_vfo_choice(RadioApp& app) {
    const auto chosen = std::exchange(app.rig.client_vfo, std::nullopt);
    if (!chosen || chosen->vfo_b == app.state.vfo_b_active()) return false;
    select_vfo(app, chosen->vfo_b);
    return true;
}

// Reads answer from what is shown and change nothing; anything else may.
template <typename Query>
constexpr bool is_read() {
    return std::is_same_v<Query, rig::GetFrequency> || std::is_same_v<Query, rig::GetMode> ||
           std::is_same_v<Query, rig::GetVfo> || std::is_same_v<Query, rig::GetSplit> ||
           std::is_same_v<Query, rig::GetSplitFrequency> || std::is_same_v<Query, rig::GetSplitMode> ||
           std::is_same_v<Query, rig::GetPtt> || std::is_same_v<Query, rig::GetLevel> ||
           std::is_same_v<Query, rig::WaitMorse>;
}

Answer ok(std::vector<std::string> values = {}) { return Answer{Status::ok, std::move(values)}; }

struct QueryVisitor {
    RadioApp& app;
    RigClientId client;
    RadioState& s = app.state;

    // The VFO the clients work on: their latest choice, else the one in use.
    bool client_vfo_b() const { return app.rig.client_vfo ? app.rig.client_vfo->vfo_b : s.vfo_b_active(); }

    Answer operator()(const rig::GetFrequency&) { return ok({std::to_string(s.stored_vfo(client_vfo_b()).frequency)}); }
    Answer operator()(const rig::SetFrequency& q) {
        tune_vfo(app, client_vfo_b(), q.hz);
        return ok();
    }
    Answer operator()(const rig::GetMode&) { return ok(mode_values(s.stored_vfo(client_vfo_b()))); }
    // The buttons the operator would press: the mode, the filter nearest the passband, DATA.
    Answer operator()(const rig::SetMode& q) {
        const bool vfo_b = client_vfo_b();
        set_vfo_mode(app, vfo_b, q.mode, filter_for(s.stored_vfo(vfo_b), q.mode, q.passband), q.data);
        return ok();
    }
    Answer operator()(const rig::GetVfo&) { return ok({vfo_token(client_vfo_b())}); }
    // Where the radio reads the other VFO itself, the choice waits: a client selecting a VFO to
    // read it and selecting back at once leaves the receiver alone.
    Answer operator()(const rig::SetVfo& q) {
        const bool vfo_b = q.vfo == rig::Vfo::current ? client_vfo_b() : q.vfo == rig::Vfo::b;
        if (vfo_b == s.vfo_b_active()) app.rig.client_vfo.reset();
        else if (app.link.other_vfo_direct) app.rig.client_vfo = RigControl::ClientVfo{vfo_b, Clock::now()};
        else select_vfo(app, vfo_b);
        return ok();
    }
    Answer operator()(const rig::GetSplit&) {
        const bool tx_on_b = s.split_active != s.vfo_b_active();
        return ok({s.split_active ? "1" : "0", vfo_token(tx_on_b)});
    }
    // In split this radio transmits on the VFO it does not receive on.
    Answer operator()(const rig::SetSplit& q) {
        make_client_vfo_choice(app);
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
    Answer operator()(const rig::GetSplitMode& q) { return ok(mode_values(s.stored_vfo(transmit_vfo_is_b(s, q.tx_vfo)))); }
    Answer operator()(const rig::SetSplitMode& q) {
        const bool vfo_b = transmit_vfo_is_b(s, q.tx_vfo);
        set_vfo_mode(app, vfo_b, q.mode, filter_for(s.stored_vfo(vfo_b), q.mode, q.passband), q.data);
        return ok();
    }
    Answer operator()(const rig::GetPtt&) { return ok({s.transmitting ? "1" : "0"}); }
    // Without a radio there is nothing to key. Receive is always accepted, from any client, and
    // always sent: whoever keyed the radio, a client that asks for receive gets it.
    Answer operator()(const rig::SetPtt& q) {
        if (q.on && !app.link.connected) return Answer{Status::rejected, {}};
        make_client_vfo_choice(app);  // the client transmits on the VFO it chose
        if (q.on)
            start_transmission(app, TransmitOwner{client});
        else
            end_transmission(app);
        return ok();
    }
    Answer operator()(const rig::GetLevel& q) { return ok({level_value(s, q.level)}); }
    Answer operator()(const rig::SetLevel& q) {
        if (q.level == rig::Level::keyer_speed) {
            set_keyer_wpm(app, static_cast<int>(std::lround(q.value)));
            return ok();
        }
        const auto gain = gain_of(q.level);
        if (!gain) return Answer{Status::invalid, {}};
        set_gain_level(app, *gain, static_cast<std::uint8_t>(std::lround(std::clamp(q.value, 0.0, 1.0) * 255.0)));
        return ok();
    }
    // The client's text goes through the operator's queue and rules, and is the client's own.
    Answer operator()(const rig::SendMorse& q) {
        if (send_cw_text(app, TransmitOwner{client}, q.text)) return Answer{Status::rejected, {}};
        return ok();
    }
    Answer operator()(const rig::StopMorse&) {
        stop_cw(app);
        return ok();
    }
    // Answered here once the keyer is idle; serve_rig_requests keeps it waiting until then.
    Answer operator()(const rig::WaitMorse&) { return ok(); }
};

}  // namespace

std::optional<Clock::duration> until_client_vfo_choice(const RadioApp& app, Clock::time_point now) {
    if (!app.rig.client_vfo) return std::nullopt;
    return std::max(Clock::duration::zero(), app.rig.client_vfo->since + kClientVfoDelay - now);
}

Answer answer_rig_query(RadioApp& app, RigClientId client, const rig::Query& query) {
    return std::visit(QueryVisitor{app, client}, query);
}

RigRequestsServed serve_rig_requests(RadioApp& app, Clock::time_point now) {
    RigRequestsServed served;
    const auto mark = [&](ShownChange change) { served.shown = std::max(served.shown, change); };
    // A client's VFO choice that lasted, or one the radio can no longer keep waiting for.
    if (app.rig.client_vfo && (!app.link.other_vfo_direct || now - app.rig.client_vfo->since >= kClientVfoDelay) &&
        make_client_vfo_choice(app))
        mark(ShownChange::other);
    if (!app.rig.messages) return served;
    while (auto message = app.rig.messages->try_receive()) {
        served.any = true;
        std::visit(
            [&](auto& m) {
                using Message = std::decay_t<decltype(m)>;
                if constexpr (std::is_same_v<Message, RigRequest>) {
                    if (std::holds_alternative<rig::WaitMorse>(m.query) && app.cw.queue.active()) {
                        app.cw.waiters.push_back(std::move(m.reply));
                        return;
                    }
                    m.reply(answer_rig_query(app, m.client, m.query));
                    if (!std::visit([](const auto& q) { return is_read<std::decay_t<decltype(q)>>(); }, m.query))
                        mark(ShownChange::other);
                } else {
                    if constexpr (std::is_same_v<Message, RigClientGone>) end_transmission_of(app, m.client);
                    mark(ShownChange::other);  // the count of clients
                }
            },
            *message);
    }
    return served;
}
