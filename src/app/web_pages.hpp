#pragma once
// The browser pages' side of the application turn: their actions carried out exactly as the
// window's controls would, the state each page is sent as changes, the scope's sweeps to the
// pages that show it, and the end of a transmission whose page went or fell silent.
#include <chrono>
#include <optional>

#include "app/shown_change.hpp"
#include "web/page_actions.hpp"
#include "web/web_messages.hpp"
#include "web/web_values.hpp"

class RadioApp;

// What `page` is shown: every value of the page's state, as it is now.
WebValues page_state(const RadioApp& app, WebPageId page);

// One action of a page, as the matching control of the window does it; a refusal is said to the
// page. What it changed of what the window shows.
ShownChange carry_out_page_action(RadioApp& app, WebPageId page, const page::Action& action,
                                  std::chrono::steady_clock::time_point now);

struct WebPagesServed {
    bool any = false;  // a page came, went or asked for something
    ShownChange shown = ShownChange::none;
};

// Takes every waiting message of the pages, ends the transmission of a page that went or has
// been silent too long, then sends each page what changed since it was last told and, when it
// shows the scope, the latest sweep.
WebPagesServed serve_web_pages(RadioApp& app, std::chrono::steady_clock::time_point now);

// Sends each page what changed since it was last told and, when it shows the scope, the latest
// sweep; while the scope streams, meter readings alone wait for the next sweep (a little while at
// most). Also run after a frame, so that the window's own changes reach the pages at once.
void publish_to_web_pages(RadioApp& app, std::chrono::steady_clock::time_point now);

// Time left until meter readings held for a page's next sweep go without it.
std::optional<std::chrono::steady_clock::duration> until_held_meters_go(const RadioApp& app,
                                                                       std::chrono::steady_clock::time_point now);

// Time left until the page that keyed the radio would have been silent too long.
std::optional<std::chrono::steady_clock::duration> until_page_silence(const RadioApp& app,
                                                                      std::chrono::steady_clock::time_point now);
