#pragma once
// What the front panel's controls do to the application: each changes RadioApp's copy at once,
// stamps the echo guard, and tells the radio while a link is up. The drawing code only decides
// which of these a click or key asks for.
#include <cstdint>

#include "common/ic7300.hpp"
#include "app/transmission.hpp"

class RadioApp;
struct MemoryRecord;
struct RadioState;

// Frequency and mode together (band buttons, station list). Mode and data mode are sent even when
// the frequency was already current.
void tune_to(RadioApp& app, std::uint64_t hz, ic7300::Mode mode);

// Puts a stored memory on the air as it is, unclamped, even when it equals the current state.
void recall_memory(RadioApp& app, const MemoryRecord& memory);

void select_mode(RadioApp& app, ic7300::Mode mode);
void toggle_data_mode(RadioApp& app);
void select_filter(RadioApp& app, std::uint8_t filter);
void select_preamp(RadioApp& app, std::uint8_t preamp);
void select_agc(RadioApp& app, std::uint8_t agc);
void toggle_attenuator(RadioApp& app);
void toggle_tuner(RadioApp& app);

// The nine levels of the gains window, each with its own command.
enum class GainLevel { af_gain, rf_gain, squelch, mic_gain, comp_level, monitor_level, rf_power, usb_rx_level, usb_tx_level };
std::uint8_t& gain_level(RadioState& state, GainLevel level);
std::uint8_t gain_level(const RadioState& state, GainLevel level);
// A level slider moved to `value`.
void set_gain_level(RadioApp& app, GainLevel level, std::uint8_t value);

// VFO B when `vfo_b`; the lookups follow the next frequency reading, not this call.
void select_vfo(RadioApp& app, bool vfo_b);
// Frequency, or mode with data mode and filter, of either VFO. The one in use changes as its
// controls change it; the other one without selecting it where the link can, else by selecting
// it, changing it and selecting back, as the operator would.
void tune_vfo(RadioApp& app, bool vfo_b, std::int64_t hz);
void set_vfo_mode(RadioApp& app, bool vfo_b, ic7300::Mode mode, std::uint8_t filter, bool data);
void swap_vfo(RadioApp& app);
void equalize_vfo(RadioApp& app);
void toggle_split(RadioApp& app);

// Push-to-talk. Keying makes `who` the transmission's owner, unless we keyed the radio already:
// nothing changes then. Ending it always sends receive, whoever keyed it, and stops the keyer.
void start_transmission(RadioApp& app, TransmitOwner who);
void end_transmission(RadioApp& app);
// The on-screen button and the latch, for the operator; while the keyer sends, they stop it.
void toggle_transmitting(RadioApp& app);
// A network client has gone: the transmission it keyed ends at once, its text for the keyer is
// dropped (and the keyer stopped if sending it); anyone else's goes on.
void end_transmission_of(RadioApp& app, RigClientId client);
// "Délai max. d'émission": kept, written under its own key, and handed to the link.
void set_transmit_limit(RadioApp& app, std::uint32_t seconds);
void toggle_tx_lock(RadioApp& app);
// The space bar as one frame sees it.
struct SpaceBarInput {
    // A new press that may key the radio: never a repeat of a held key, and only with the pointer
    // over the window and no text field typing.
    bool pressed = false;
    // The key is held now, wherever the pointer is and whatever has the keyboard. The toolkit lets
    // go of every key when the window loses the keyboard, so a focus loss reads as a release.
    bool down = false;
};
// Held push-to-talk: a press transmits and the release (or the keyboard lost) always ends in
// receive. With `tx_lock` on, a latch: each physical press toggles once. True when the transmit
// state changed.
bool apply_space_bar(RadioApp& app, SpaceBarInput key);
