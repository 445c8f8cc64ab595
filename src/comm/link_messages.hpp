#pragma once
// Messages between the user interface and the link worker. The variant index of each kind is its
// fixed position; the worker dispatches on it.
#include <cstdint>
#include <string>
#include <variant>

// ---- Commands: user interface -> worker -------------------------------------------------------
struct SetFrequency { std::uint64_t hz; };
struct SetMode { std::uint8_t mode; std::uint8_t filter; };
struct SetDataMode { bool on; };
struct SetPtt { bool on; };
struct SelectVfo { bool vfo_b; };
struct SwapVfo {};
struct EqualizeVfo {};
struct SetSplit { bool on; };
struct SetAfGain { std::uint8_t level; };
struct SetRfGain { std::uint8_t level; };
struct SetSquelch { std::uint8_t level; };
struct SetMicGain { std::uint8_t level; };
struct SetRfPower { std::uint8_t level; };
struct SetCompLevel { std::uint8_t level; };
struct SetMonitorLevel { std::uint8_t level; };
struct SetPreamp { std::uint8_t value; };
struct SetAttenuator { bool on; };
struct SetAgc { std::uint8_t value; };
struct SetTuner { bool on; };
struct SetUsbRxLevel { std::uint8_t level; };
struct SetUsbTxLevel { std::uint8_t level; };
struct Disconnect {};

using LinkCommand = std::variant<SetFrequency, SetMode, SetDataMode, SetPtt, SelectVfo, SwapVfo,
                                 EqualizeVfo, SetSplit, SetAfGain, SetRfGain, SetSquelch, SetMicGain,
                                 SetRfPower, SetCompLevel, SetMonitorLevel, SetPreamp, SetAttenuator,
                                 SetAgc, SetTuner, SetUsbRxLevel, SetUsbTxLevel, Disconnect>;

// ---- Events: worker -> user interface ---------------------------------------------------------
struct FrequencyRead { std::uint64_t hz; };
struct ModeRead { bool data; std::uint8_t mode; std::uint8_t filter; };
struct VfoRead { bool vfo_b; };
struct SplitRead { bool on; };
struct MeterRead { std::uint8_t meter; std::uint8_t value; };
struct TxRead { bool on; };
struct AfGainRead { std::uint8_t level; };
struct RfGainRead { std::uint8_t level; };
struct SquelchRead { std::uint8_t level; };
struct RfPowerRead { std::uint8_t level; };
struct MicGainRead { std::uint8_t level; };
struct CompLevelRead { std::uint8_t level; };
struct MonitorLevelRead { std::uint8_t level; };
struct PreampRead { std::uint8_t value; };
struct AttenuatorRead { bool on; };
struct AgcRead { std::uint8_t value; };
struct TunerRead { bool on; };
struct UsbRxLevelRead { std::uint8_t level; };
struct UsbTxLevelRead { std::uint8_t level; };
struct LinkLost { std::string text; };

using LinkEvent = std::variant<FrequencyRead, ModeRead, VfoRead, SplitRead, MeterRead, TxRead,
                               AfGainRead, RfGainRead, SquelchRead, RfPowerRead, MicGainRead,
                               CompLevelRead, MonitorLevelRead, PreampRead, AttenuatorRead, AgcRead,
                               TunerRead, UsbRxLevelRead, UsbTxLevelRead, LinkLost>;

static_assert(std::variant_size_v<LinkCommand> == 22);
static_assert(std::variant_size_v<LinkEvent> == 20);

inline constexpr const char* kCatLostText =
    "Liaison CAT perdue : l'émetteur ne répond plus (hors tension ou câble déconnecté)";
inline constexpr const char* kSerialLostPrefix = "Liaison série perdue : ";
