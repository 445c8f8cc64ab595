/*
 * Carries the requests of browser pages into the application and sends each page what changed in
 * return. serve_web_pages drains the waiting messages, ends the transmission of a page that fell
 * silent, then publishes. Each page's record holds its outbox, the values last sent, the last
 * sweep seen and when it was last heard; publishing compares the present state with that record.
 * The two functions at the end tell how long a caller can wait before held meter readings or a
 * silent page need another pass.
 */
#include "app/web_pages.hpp"

#include <algorithm>
#include <iterator>
#include <string_view>
#include <type_traits>
#include <variant>

#include "app/operator_actions.hpp"
#include "app/radio_app.hpp"
#include "app/scope_actions.hpp"
#include "app/tuning.hpp"
#include "web/web_protocol.hpp"

namespace {

using Clock = std::chrono::steady_clock;

// Depends on the template argument, so the static_assert using it fires only when a message type
// reaches that last branch; a plain false could be rejected in every case.
template <class>
inline constexpr bool always_false = false;

// "none", "window", "network", "page" or "this": who holds the transmission, as `page` sees it.
// A radio keyed by its own microphone has no owner here.
std::string owner_seen_by(const RadioApp& app, WebPageId page) {
    if (!app.state.transmitting || !app.transmission.owner) return "none";
    const TransmitOwner& owner = *app.transmission.owner;
    // Only the page that keyed the radio sees "this"; another page sees "page". An owner with
    // neither page nor client is the operator at the window.
    if (owner.page) return *owner.page == page ? "this" : "page";
    if (owner.client) return "network";
    return "window";
}

std::int64_t whole(std::uint64_t value) { return static_cast<std::int64_t>(value); }

bool is_ladder_step(std::uint64_t step) { return std::find(kStepLadder.begin(), kStepLadder.end(), step) != kStepLadder.end(); }

// A page no longer in the table gets no notice, and the text is dropped.
void tell(RadioApp& app, WebPageId page, std::string text) {
    const auto found = app.web.pages.find(page);
    if (found != app.web.pages.end()) found->second.outbox->post_notice(std::move(text));
}

// Carries out one action for one page, with an overload for each action type. The result says how
// much the window has to redraw, so an action that changes nothing it shows returns none.
struct ActionVisitor {
    RadioApp& app;
    WebPageId page;
    // Initialised from app, so it must stay declared after it.
    RadioState& s = app.state;

    ShownChange operator()(const page::Tune& a) {
        app.set_frequency(a.hz);
        return ShownChange::other;
    }
    // A digit of the page's readout: its decade becomes the step, as a click on the window's digit does.
    ShownChange operator()(const page::TuneSteps& a) {
        // Steps outside the ladder are ignored before they reach vfo_step, so a page can set
        // neither 0 nor a custom step.
        if (!is_ladder_step(a.step)) return ShownChange::none;
        app.vfo_step = a.step;
        // tune_by_steps reads the step stored just above. A count of 0 only selects the step.
        if (a.steps != 0) tune_by_steps(app, a.steps);
        return ShownChange::other;
    }
    ShownChange operator()(const page::SelectVfo& a) {
        // The page names the VFO it wants, so asking for the one already active does nothing.
        if (a.vfo_b == s.vfo_b_active()) return ShownChange::none;
        select_vfo(app, a.vfo_b);
        return ShownChange::other;
    }
    ShownChange operator()(const page::SwapVfo&) {
        swap_vfo(app);
        return ShownChange::other;
    }
    ShownChange operator()(const page::EqualizeVfo&) {
        equalize_vfo(app);
        return ShownChange::other;
    }
    ShownChange operator()(const page::Split& a) {
        // The page sends the wanted state but the application offers a toggle: without this test a
        // repeated "on" would switch split off. Data mode and the attenuator follow the same rule.
        if (a.on == s.split_active) return ShownChange::none;
        toggle_split(app);
        return ShownChange::other;
    }
    ShownChange operator()(const page::SelectMode& a) {
        select_mode(app, a.mode);
        return ShownChange::other;
    }
    ShownChange operator()(const page::DataMode& a) {
        if (a.on == s.is_data_mode) return ShownChange::none;
        toggle_data_mode(app);
        return ShownChange::other;
    }
    ShownChange operator()(const page::Filter& a) {
        select_filter(app, a.filter);
        return ShownChange::other;
    }
    ShownChange operator()(const page::Preamp& a) {
        select_preamp(app, a.preamp);
        return ShownChange::other;
    }
    ShownChange operator()(const page::Agc& a) {
        select_agc(app, a.agc);
        return ShownChange::other;
    }
    ShownChange operator()(const page::Attenuator& a) {
        if (a.on == s.attenuator) return ShownChange::none;
        toggle_attenuator(app);
        return ShownChange::other;
    }
    // Without a radio there is nothing to key. Receive is always accepted and always sent,
    // whoever keyed the radio, as the window's button does.
    ShownChange operator()(const page::Ptt& a) {
        if (!a.on) {
            end_transmission(app);
            return ShownChange::other;
        }
        if (!app.link.connected) {
            tell(app, page, "Émission refusée : le transceiver n'est pas connecté");
            return ShownChange::none;
        }
        // Both conditions count: a radio keyed by its own microphone transmits without an owner,
        // and the page may then become the owner. A second request from the page that already
        // holds the transmission is refused like any other.
        if (s.transmitting && app.transmission.owner) {
            tell(app, page, "Émission refusée : le transceiver émet déjà");
            return ShownChange::none;
        }
        start_transmission(app, TransmitOwner{std::nullopt, page});
        return ShownChange::other;
    }
    // Its work is already done: carry_out_page_action noted the time before the visit.
    ShownChange operator()(const page::Heartbeat&) { return ShownChange::none; }
    ShownChange operator()(const page::Scope& a) {
        const auto found = app.web.pages.find(page);
        // A repeated request stops here, so it does not move sweeps_seen and skip a sweep still
        // due to the page.
        if (found == app.web.pages.end() || found->second.wants_scope == a.on) return ShownChange::none;
        found->second.wants_scope = a.on;
        // Only the latest sweep is sent, and only once the page asked: never one it saw before.
        found->second.sweeps_seen = app.scope.sweeps_taken();
        follow_sweep_watchers(app);
        return ShownChange::none;
    }
};

// The page that keyed the radio went, or fell silent: its transmission ends.
void end_page_transmission(RadioApp& app, WebPageId page, const char* why) {
    // An empty page never equals a page id, so a transmission owned by the window, by a network
    // client or by another page is left alone.
    if (!app.transmission.owner || app.transmission.owner->page != page) return;
    end_transmission(app);
    // Set after the transmission ends, so that this reason is the text left standing.
    app.status_text = why;
}

// The names must match the keys in page_state; a meter missing here would be sent at once instead
// of waiting for a sweep. An empty list also gives true, so the caller tests for that first.
bool only_meters(const WebValues& changed) {
    static constexpr std::string_view kMeters[] = {"sMeter", "po", "swr", "alc", "comp"};
    return std::all_of(changed.begin(), changed.end(), [](const auto& entry) {
        return std::find(std::begin(kMeters), std::end(kMeters), entry.first) != std::end(kMeters);
    });
}

// True only when a sweep has been taken and the wait for the next is still shorter than kSweepGap;
// after that, holding readings back for a sweep would only delay them.
bool scope_streaming(const RadioApp& app, Clock::time_point now) {
    const auto& since = app.scope.expecting_since;
    return app.scope.latest() && since && now - *since < kSweepGap;
}

// Sends the page what changed since it was last told and the latest sweep it has not seen, in one
// turn of its sender. While its scope streams, meter readings alone wait for the next sweep, as
// the window's frames do: a reading and a sweep would otherwise each cost a message.
void publish_to_page(const RadioApp& app, WebPageId id, WebRemote::Page& page, Clock::time_point now) {
    WebValues state = page_state(app, id);
    const WebValues changed = changed_values(page.sent, state);
    const auto& sweep = app.scope.latest();
    // Compares counts, not sweeps: a page that saw number 5 when 8 have been taken gets only the
    // latest.
    const bool new_sweep = page.wants_scope && sweep && app.scope.sweeps_taken() != page.sweeps_seen;
    if (!changed.empty() && !new_sweep && page.wants_scope && only_meters(changed) && scope_streaming(app, now)) {
        // Set by the first reading held and not moved by later ones, so a stream of new readings
        // cannot put off the sending beyond kMeterWaitForSweep.
        if (!page.meters_held_since) page.meters_held_since = now;
        // Returns without touching page.sent, so the held readings still count as changes on the
        // next pass.
        if (now - *page.meters_held_since < kMeterWaitForSweep) return;
    }
    // Also reached when nothing is left to send, as when a held reading went back to its old
    // value; the next hold then starts afresh.
    page.meters_held_since.reset();
    if (changed.empty() && !new_sweep) return;
    std::optional<std::vector<std::uint8_t>> frame;
    if (new_sweep) {
        page.sweeps_seen = app.scope.sweeps_taken();
        frame = web::encode_sweep(sweep->low_hz, sweep->high_hz, sweep->out_of_range, sweep->points);
    }
    page.outbox->post_update(changed, std::move(frame));
    // Replaced only once the update is posted, since it is what the next comparison takes as known
    // to the page.
    page.sent = std::move(state);
}

}  // namespace

// The whole state as one page sees it: txOwner and scope depend on the page, the rest is the same
// for all. A page not in the table gets scope false.
WebValues page_state(const RadioApp& app, WebPageId page) {
    const RadioState& s = app.state;
    const auto countdown = app.transmission.countdown(Clock::now());
    const auto found = app.web.pages.find(page);
    return {
        {"connected", app.link.connected},
        {"frequency", whole(s.frequency)},
        {"vfo", std::string(s.vfo_b_active() ? "B" : "A")},
        {"otherFrequency", whole(s.vfo_b_active() ? s.frequency_a : s.frequency_b)},
        {"split", s.split_active},
        {"mode", std::string(web::mode_token(s.mode))},
        {"data", s.is_data_mode},
        {"filter", std::int64_t{s.filter}},
        {"preamp", std::int64_t{s.preamp}},
        {"agc", std::int64_t{s.agc}},
        {"attenuator", s.attenuator},
        {"step", whole(app.vfo_step)},
        {"transmitting", s.transmitting},
        {"txOwner", owner_seen_by(app, page)},
        {"countdown", countdown ? WebValue{std::int64_t{*countdown}} : WebValue{}},
        {"sMeter", std::int64_t{s.s_meter}},
        {"po", std::int64_t{s.po_meter}},
        {"swr", std::int64_t{s.swr_meter}},
        {"alc", std::int64_t{s.alc_meter}},
        {"comp", std::int64_t{s.comp_meter}},
        {"status", app.status_text},
        {"scope", found != app.web.pages.end() && found->second.wants_scope && app.scope.latest().has_value()},
    };
}

ShownChange carry_out_page_action(RadioApp& app, WebPageId page, const page::Action& action, Clock::time_point now) {
    // Looked up with find, so an action from an unknown page creates no record and is not carried
    // out.
    const auto found = app.web.pages.find(page);
    if (found == app.web.pages.end()) return ShownChange::none;
    // Any action counts as a sign of life, not only a heartbeat.
    found->second.last_heard = now;
    return std::visit(ActionVisitor{app, page}, action);
}

// The order matters: messages are drained before silence is judged, so a heartbeat still waiting
// in the queue keeps its page's transmission going. Publishing comes last, so each page gets the
// outcome of all the messages together.
WebPagesServed serve_web_pages(RadioApp& app, Clock::time_point now) {
    WebPagesServed served;
    // Keeps the largest change of the pass: meters followed by other gives other.
    const auto mark = [&](ShownChange change) { served.shown = std::max(served.shown, change); };
    if (app.web.messages) {
        while (auto message = app.web.messages->try_receive()) {
            served.any = true;
            std::visit(
                [&](auto& m) {
                    using Message = std::decay_t<decltype(m)>;
                    if constexpr (std::is_same_v<Message, WebPageCame>) {
                        // Creates the record when the page is new; its outbox is set at once, as
                        // tell and publish_to_page use it without a test.
                        WebRemote::Page& page = app.web.pages[m.page];
                        page.outbox = m.outbox;
                        page.last_heard = now;
                        mark(ShownChange::other);  // the count of pages
                    } else if constexpr (std::is_same_v<Message, WebPageAction>) {
                        mark(carry_out_page_action(app, m.page, m.action, now));
                    } else if constexpr (std::is_same_v<Message, WebPageGone>) {
                        // Comes before the erase below, and follow_sweep_watchers after it, so the
                        // departed page no longer counts among those wanting sweeps.
                        end_page_transmission(app, m.page,
                                              "Émission coupée : la page du navigateur qui l'avait commandée s'est fermée");
                        app.web.pages.erase(m.page);
                        follow_sweep_watchers(app);
                        mark(ShownChange::other);
                    } else {
                        static_assert(always_false<Message>, "every message of a page is handled");
                    }
                },
                *message);
        }
    }
    // Silence matters only for the page that holds the transmission; other silent pages keep their
    // records until their WebPageGone arrives.
    if (const auto& owner = app.transmission.owner; owner && owner->page) {
        const auto page = app.web.pages.find(*owner->page);
        if (page != app.web.pages.end() && now - page->second.last_heard > kPageSilenceLimit) {
            end_page_transmission(app, *owner->page, "Émission coupée : la page du navigateur ne répond plus");
            mark(ShownChange::other);
        }
    }
    publish_to_web_pages(app, now);
    return served;
}

void publish_to_web_pages(RadioApp& app, Clock::time_point now) {
    for (auto& [id, page] : app.web.pages) publish_to_page(app, id, page, now);
}

// The shortest wait among pages holding readings, zero if one is overdue, and nothing if none
// holds any. No extra millisecond is needed here: publish_to_page sends as soon as the wait is
// reached exactly.
std::optional<Clock::duration> until_held_meters_go(const RadioApp& app, Clock::time_point now) {
    std::optional<Clock::duration> first;
    for (const auto& [id, page] : app.web.pages) {
        if (!page.meters_held_since) continue;
        const Clock::duration left = std::max(Clock::duration::zero(), *page.meters_held_since + kMeterWaitForSweep - now);
        first = first ? std::min(*first, left) : left;
    }
    return first;
}

// Gives a time only while a known page owns the transmission. With 2 s left before the limit it
// returns 2.001 s; once past it, 1 ms.
std::optional<Clock::duration> until_page_silence(const RadioApp& app, Clock::time_point now) {
    const auto& owner = app.transmission.owner;
    if (!owner || !owner->page) return std::nullopt;
    const auto page = app.web.pages.find(*owner->page);
    if (page == app.web.pages.end()) return std::nullopt;
    // Just past the limit: the check above wants strictly more than the limit.
    return std::max(Clock::duration::zero(), page->second.last_heard + kPageSilenceLimit - now) +
           std::chrono::milliseconds(1);
}
