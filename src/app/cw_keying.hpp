#pragma once
// What the keyer's controls and the network clients' Morse requests do to the application. Text
// goes to the radio's own keyer only in CW mode with break-in on, and never under someone else's
// push-to-talk transmission; the text's owner (the operator or the client that sent it) owns the
// transmission it makes, and everything that ends a transmission stops the keyer first.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/transmission.hpp"

class RadioApp;

enum class CwRefusal { not_connected, not_cw_mode, break_in_off, transmitting, nothing_sendable };
// The window's and the status line's words for it.
const char* cw_refusal_text(CwRefusal refusal);

// Why text from `who` cannot go to the keyer now, if it cannot.
std::optional<CwRefusal> cw_blocked(const RadioApp& app, TransmitOwner who);

// Queues text (UTF-8, as typed) for the keyer and feeds it at once when the radio is free.
// Characters it cannot send are left out; nothing is queued when it is refused.
std::optional<CwRefusal> send_cw_text(RadioApp& app, TransmitOwner who, std::string_view text);
// The operator's memory M1-M8 (slot 0-7), with the call sign in place of {INDICATIF}.
std::optional<CwRefusal> send_cw_memory(RadioApp& app, std::size_t slot);

// STOP: the keyer stops at once (17 FF), its queue is cleared, and a transmission it made ends.
void stop_cw(RadioApp& app);
// Clears the queue when the link has stopped the keyer itself; clients waiting for it are answered.
void forget_cw(RadioApp& app);
// Stops the keyer and clears its queue when it has anything, as any end of a transmission does;
// the caller sends receive. True when it had something.
bool halt_keyer(RadioApp& app);

// Feeds the next chunk when due, and ends the keyer's transmission once the radio has sent it all
// by the estimate and its readings. True when what the window shows of the keyer changed.
bool keep_cw_going(RadioApp& app, std::chrono::steady_clock::time_point now);
// Until keep_cw_going has something to do.
std::optional<std::chrono::steady_clock::duration> until_cw_due(const RadioApp& app,
                                                                std::chrono::steady_clock::time_point now);

// The keyer's speed in WPM (6-48) and break-in (0 off, 1 semi, 2 full), sent to the radio.
int keyer_wpm(const RadioApp& app);
void set_keyer_wpm(RadioApp& app, int wpm);
void set_break_in(RadioApp& app, std::uint8_t value);
// The notice's button: CW mode and semi break-in in one click.
void switch_to_cw(RadioApp& app);

// After a memory's text or the call sign was edited in place: each is written at once.
void cw_memory_edited(const RadioApp& app, std::size_t slot);
void callsign_edited(const RadioApp& app);
