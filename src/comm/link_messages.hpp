#pragma once
// Messages between the user interface and the link worker. The variant index of each kind is its
// fixed position; the worker dispatches on it.
#include <cstdint>
#include <string>
#include <variant>

#include "common/ic7300.hpp"
#include "comm/scope_sweep.hpp"

// ---- Commands: user interface -> worker -------------------------------------------------------
struct SetFrequency {
    std::uint64_t hz;
    bool operator==(const SetFrequency&) const = default;
};
struct SetMode {
    ic7300::Mode mode;
    std::uint8_t filter;
    bool operator==(const SetMode&) const = default;
};
struct SetDataMode {
    bool on;
    bool operator==(const SetDataMode&) const = default;
};
struct SetPtt {
    bool on;
    bool operator==(const SetPtt&) const = default;
};
struct SelectVfo {
    bool vfo_b;
    bool operator==(const SelectVfo&) const = default;
};
struct SwapVfo {
    bool operator==(const SwapVfo&) const = default;
};
struct EqualizeVfo {
    bool operator==(const EqualizeVfo&) const = default;
};
struct SetSplit {
    bool on;
    bool operator==(const SetSplit&) const = default;
};
struct SetAfGain {
    std::uint8_t level;
    bool operator==(const SetAfGain&) const = default;
};
struct SetRfGain {
    std::uint8_t level;
    bool operator==(const SetRfGain&) const = default;
};
struct SetSquelch {
    std::uint8_t level;
    bool operator==(const SetSquelch&) const = default;
};
struct SetMicGain {
    std::uint8_t level;
    bool operator==(const SetMicGain&) const = default;
};
struct SetRfPower {
    std::uint8_t level;
    bool operator==(const SetRfPower&) const = default;
};
struct SetCompLevel {
    std::uint8_t level;
    bool operator==(const SetCompLevel&) const = default;
};
struct SetMonitorLevel {
    std::uint8_t level;
    bool operator==(const SetMonitorLevel&) const = default;
};
struct SetPreamp {
    std::uint8_t value;
    bool operator==(const SetPreamp&) const = default;
};
struct SetAttenuator {
    bool on;
    bool operator==(const SetAttenuator&) const = default;
};
struct SetAgc {
    std::uint8_t value;
    bool operator==(const SetAgc&) const = default;
};
struct SetTuner {
    bool on;
    bool operator==(const SetTuner&) const = default;
};
struct SetUsbRxLevel {
    std::uint8_t level;
    bool operator==(const SetUsbRxLevel&) const = default;
};
struct SetUsbTxLevel {
    std::uint8_t level;
    bool operator==(const SetUsbTxLevel&) const = default;
};
// The VFO that is not selected, set without selecting it (radios whose firmware knows how).
struct SetOtherFrequency {
    std::uint64_t hz;
    bool operator==(const SetOtherFrequency&) const = default;
};
struct SetOtherMode {
    ic7300::Mode mode;
    bool data;
    std::uint8_t filter;
    bool operator==(const SetOtherMode&) const = default;
};
// The spectrum scope: the radio's own scope on or off (27 10) and a read of that state, its sweeps
// sent to us or not (27 11), centre or fixed mode (27 14), the half span in centre mode (27 15),
// the sweep speed (27 1A: 0 fast, 1 mid, 2 slow).
struct SetScopeOn {
    bool on;
    bool operator==(const SetScopeOn&) const = default;
};
struct ReadScopeOn {
    bool operator==(const ReadScopeOn&) const = default;
};
struct SetScopeOutput {
    bool on;
    bool operator==(const SetScopeOutput&) const = default;
};
struct SetScopeFixed {
    bool fixed;
    bool operator==(const SetScopeFixed&) const = default;
};
struct SetScopeSpan {
    std::uint32_t half_span_hz;
    bool operator==(const SetScopeSpan&) const = default;
};
struct SetScopeSpeed {
    std::uint8_t speed;
    bool operator==(const SetScopeSpeed&) const = default;
};
// The radio's CW keyer: its speed as a level 0-255 (14 0C, 6 to 48 WPM), break-in (16 47: 0 off,
// 1 semi, 2 full), text to send (17, at most 30 characters the keyer takes) and stop (17 FF: at
// once, dropping what it still holds).
struct SetKeyerSpeed {
    std::uint8_t level;
    bool operator==(const SetKeyerSpeed&) const = default;
};
struct SetBreakIn {
    std::uint8_t value;
    bool operator==(const SetBreakIn&) const = default;
};
struct SendCw {
    std::string text;
    bool operator==(const SendCw&) const = default;
};
struct StopCw {
    bool operator==(const StopCw&) const = default;
};
// The longest the radio may transmit after we keyed it, in seconds (0: no limit). The worker
// keeps it; nothing reaches the radio.
struct SetTransmitLimit {
    std::uint32_t seconds;
    bool operator==(const SetTransmitLimit&) const = default;
};
struct Disconnect {
    bool operator==(const Disconnect&) const = default;
};

using LinkCommand = std::variant<SetFrequency, SetMode, SetDataMode, SetPtt, SelectVfo, SwapVfo,
                                 EqualizeVfo, SetSplit, SetAfGain, SetRfGain, SetSquelch, SetMicGain,
                                 SetRfPower, SetCompLevel, SetMonitorLevel, SetPreamp, SetAttenuator,
                                 SetAgc, SetTuner, SetUsbRxLevel, SetUsbTxLevel, SetOtherFrequency,
                                 SetOtherMode, SetScopeOn, ReadScopeOn, SetScopeOutput, SetScopeFixed, SetScopeSpan,
                                 SetScopeSpeed, SetKeyerSpeed, SetBreakIn, SendCw, StopCw, SetTransmitLimit,
                                 Disconnect>;

// ---- Events: worker -> user interface ---------------------------------------------------------
struct FrequencyRead {
    std::uint64_t hz;
    bool operator==(const FrequencyRead&) const = default;
};
struct ModeRead {
    bool data;
    ic7300::Mode mode;
    std::uint8_t filter;
    bool operator==(const ModeRead&) const = default;
};
struct VfoRead {
    bool vfo_b;
    bool operator==(const VfoRead&) const = default;
};
struct SplitRead {
    bool on;
    bool operator==(const SplitRead&) const = default;
};
struct MeterRead {
    std::uint8_t meter;
    std::uint8_t value;
    bool operator==(const MeterRead&) const = default;
};
struct TxRead {
    bool on;
    bool operator==(const TxRead&) const = default;
};
struct AfGainRead {
    std::uint8_t level;
    bool operator==(const AfGainRead&) const = default;
};
struct RfGainRead {
    std::uint8_t level;
    bool operator==(const RfGainRead&) const = default;
};
struct SquelchRead {
    std::uint8_t level;
    bool operator==(const SquelchRead&) const = default;
};
struct RfPowerRead {
    std::uint8_t level;
    bool operator==(const RfPowerRead&) const = default;
};
struct MicGainRead {
    std::uint8_t level;
    bool operator==(const MicGainRead&) const = default;
};
struct CompLevelRead {
    std::uint8_t level;
    bool operator==(const CompLevelRead&) const = default;
};
struct MonitorLevelRead {
    std::uint8_t level;
    bool operator==(const MonitorLevelRead&) const = default;
};
struct PreampRead {
    std::uint8_t value;
    bool operator==(const PreampRead&) const = default;
};
struct AttenuatorRead {
    bool on;
    bool operator==(const AttenuatorRead&) const = default;
};
struct AgcRead {
    std::uint8_t value;
    bool operator==(const AgcRead&) const = default;
};
struct TunerRead {
    bool on;
    bool operator==(const TunerRead&) const = default;
};
struct UsbRxLevelRead {
    std::uint8_t level;
    bool operator==(const UsbRxLevelRead&) const = default;
};
struct UsbTxLevelRead {
    std::uint8_t level;
    bool operator==(const UsbTxLevelRead&) const = default;
};
// The VFO that is not selected, as the radio holds it.
struct OtherFrequencyRead {
    std::uint64_t hz;
    bool operator==(const OtherFrequencyRead&) const = default;
};
struct OtherModeRead {
    bool data;
    ic7300::Mode mode;
    std::uint8_t filter;
    bool operator==(const OtherModeRead&) const = default;
};
// The radio refused to read or set a VFO without selecting it (older firmware): for the rest of
// this connection the other VFO is reached by selecting it.
struct OtherVfoRefused {
    bool operator==(const OtherVfoRefused&) const = default;
};
// The radio's own scope is on or off (27 10): it sends sweeps only while on.
struct ScopeOnRead {
    bool on;
    bool operator==(const ScopeOnRead&) const = default;
};
struct KeyerSpeedRead {
    std::uint8_t level;
    bool operator==(const KeyerSpeedRead&) const = default;
};
struct BreakInRead {
    std::uint8_t value;
    bool operator==(const BreakInRead&) const = default;
};
// The radio refused text for its keyer (not in CW mode, break-in off, or a character it lacks).
struct CwRefused {
    bool operator==(const CwRefused&) const = default;
};
// The worker put the radio back to receive: it had transmitted for the whole limit.
struct TransmitTimedOut {
    std::uint32_t limit_seconds;
    bool operator==(const TransmitTimedOut&) const = default;
};
struct LinkLost {
    std::string text;
    bool operator==(const LinkLost&) const = default;
};

using LinkEvent = std::variant<FrequencyRead, ModeRead, VfoRead, SplitRead, MeterRead, TxRead,
                               AfGainRead, RfGainRead, SquelchRead, RfPowerRead, MicGainRead,
                               CompLevelRead, MonitorLevelRead, PreampRead, AttenuatorRead, AgcRead,
                               TunerRead, UsbRxLevelRead, UsbTxLevelRead, OtherFrequencyRead,
                               OtherModeRead, OtherVfoRefused, ScopeSweep, ScopeOnRead, KeyerSpeedRead,
                               BreakInRead, CwRefused, TransmitTimedOut, LinkLost>;

static_assert(std::variant_size_v<LinkCommand> == 35);
static_assert(std::variant_size_v<LinkEvent> == 29);

inline constexpr const char* kCatLostText =
    "Liaison CAT perdue : l'émetteur ne répond plus (hors tension ou câble déconnecté)";
inline constexpr const char* kSerialLostPrefix = "Liaison série perdue : ";
