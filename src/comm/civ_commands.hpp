#pragma once
// Frames the controller writes: one per LinkCommand, and the constant poll frames. Every frame
// goes from this controller (E0) to the transceiver (94).
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "comm/link_messages.hpp"
#include "comm/link_flags.hpp"
#include "common/ic7300.hpp"

namespace civ {

inline constexpr std::uint8_t kPreamble = 0xFE;
inline constexpr std::uint8_t kEndOfFrame = 0xFD;
inline constexpr std::uint8_t kRadioAddress = 0x94;
inline constexpr std::uint8_t kControllerAddress = 0xE0;
inline constexpr std::uint8_t kBroadcastAddress = 0x00;

using Frame = std::vector<std::uint8_t>;

// The frame for a command, or nothing for Disconnect. SetDataMode on carries the filter the worker
// remembers from the last SetMode. Values go out as given, without range checks.
std::optional<Frame> build_command_frame(const LinkCommand& command, std::uint8_t remembered_filter);

// What executing a command changes in the worker's own flags, whether or not its write succeeded:
// the remembered filter and data mode, the transmit state, and whether a refusal would be the
// answer to a frame reaching the other VFO.
void apply_command_to_flags(const LinkCommand& command, LinkFlags& flags);

using PollFrame = std::span<const std::uint8_t>;

namespace poll_bytes {
inline constexpr std::uint8_t s_meter[] = {0xFE, 0xFE, 0x94, 0xE0, 0x15, ic7300::meter::s, 0xFD};
inline constexpr std::uint8_t transmit_state[] = {0xFE, 0xFE, 0x94, 0xE0, 0x1C, 0x00, 0xFD};
inline constexpr std::uint8_t frequency[] = {0xFE, 0xFE, 0x94, 0xE0, 0x03, 0xFD};
inline constexpr std::uint8_t mode[] = {0xFE, 0xFE, 0x94, 0xE0, 0x04, 0xFD};
inline constexpr std::uint8_t split[] = {0xFE, 0xFE, 0x94, 0xE0, 0x0F, 0xFD};
inline constexpr std::uint8_t af_gain[] = {0xFE, 0xFE, 0x94, 0xE0, 0x14, 0x01, 0xFD};
inline constexpr std::uint8_t rf_gain[] = {0xFE, 0xFE, 0x94, 0xE0, 0x14, 0x02, 0xFD};
inline constexpr std::uint8_t squelch[] = {0xFE, 0xFE, 0x94, 0xE0, 0x14, 0x03, 0xFD};
inline constexpr std::uint8_t rf_power[] = {0xFE, 0xFE, 0x94, 0xE0, 0x14, 0x0A, 0xFD};
inline constexpr std::uint8_t mic_gain[] = {0xFE, 0xFE, 0x94, 0xE0, 0x14, 0x0B, 0xFD};
inline constexpr std::uint8_t comp_level[] = {0xFE, 0xFE, 0x94, 0xE0, 0x14, 0x0E, 0xFD};
inline constexpr std::uint8_t monitor_level[] = {0xFE, 0xFE, 0x94, 0xE0, 0x14, 0x15, 0xFD};
inline constexpr std::uint8_t preamp[] = {0xFE, 0xFE, 0x94, 0xE0, 0x16, 0x02, 0xFD};
inline constexpr std::uint8_t attenuator[] = {0xFE, 0xFE, 0x94, 0xE0, 0x11, 0xFD};
inline constexpr std::uint8_t agc[] = {0xFE, 0xFE, 0x94, 0xE0, 0x16, 0x12, 0xFD};
inline constexpr std::uint8_t tuner[] = {0xFE, 0xFE, 0x94, 0xE0, 0x1C, 0x01, 0xFD};
inline constexpr std::uint8_t usb_rx_level[] = {0xFE, 0xFE, 0x94, 0xE0, 0x1A, 0x05, 0x00, 0x60, 0xFD};
inline constexpr std::uint8_t usb_tx_level[] = {0xFE, 0xFE, 0x94, 0xE0, 0x1A, 0x05, 0x00, 0x65, 0xFD};
inline constexpr std::uint8_t po_meter[] = {0xFE, 0xFE, 0x94, 0xE0, 0x15, ic7300::meter::po, 0xFD};
inline constexpr std::uint8_t swr_meter[] = {0xFE, 0xFE, 0x94, 0xE0, 0x15, ic7300::meter::swr, 0xFD};
inline constexpr std::uint8_t alc_meter[] = {0xFE, 0xFE, 0x94, 0xE0, 0x15, ic7300::meter::alc, 0xFD};
inline constexpr std::uint8_t comp_meter[] = {0xFE, 0xFE, 0x94, 0xE0, 0x15, ic7300::meter::comp, 0xFD};
inline constexpr std::uint8_t other_frequency[] = {0xFE, 0xFE, 0x94, 0xE0, 0x25, 0x01, 0xFD};
inline constexpr std::uint8_t other_mode[] = {0xFE, 0xFE, 0x94, 0xE0, 0x26, 0x01, 0xFD};
inline constexpr std::uint8_t keyer_speed[] = {0xFE, 0xFE, 0x94, 0xE0, 0x14, 0x0C, 0xFD};
inline constexpr std::uint8_t break_in[] = {0xFE, 0xFE, 0x94, 0xE0, 0x16, 0x47, 0xFD};
}  // namespace poll_bytes

inline constexpr PollFrame kSMeterPoll{poll_bytes::s_meter};
// What a crashing process writes while the radio may be keyed, prebuilt so that it builds nothing:
// StopCw, then SetPtt off.
inline constexpr std::uint8_t kReleaseFrames[] = {0xFE, 0xFE, 0x94, 0xE0, 0x17, 0xFF, 0xFD,
                                                  0xFE, 0xFE, 0x94, 0xE0, 0x1C, 0x00, 0x00, 0xFD};
inline constexpr PollFrame kTransmitStatePoll{poll_bytes::transmit_state};

// Settings re-read one per slow step while receiving, in this order. The selected VFO is not
// among them: a bare 07 is no read on an Icom radio but "select VFO mode", which would pull a
// radio out of memory mode at every cycle (and it only answers FB). The VFO not selected is read
// last, without selecting it, unless the radio refused that.
inline constexpr PollFrame kSlowPollCycle[] = {
    PollFrame{poll_bytes::frequency},     PollFrame{poll_bytes::mode},
    PollFrame{poll_bytes::split},         PollFrame{poll_bytes::af_gain},
    PollFrame{poll_bytes::rf_gain},       PollFrame{poll_bytes::squelch},
    PollFrame{poll_bytes::rf_power},      PollFrame{poll_bytes::mic_gain},
    PollFrame{poll_bytes::comp_level},    PollFrame{poll_bytes::monitor_level},
    PollFrame{poll_bytes::preamp},        PollFrame{poll_bytes::attenuator},
    PollFrame{poll_bytes::agc},           PollFrame{poll_bytes::tuner},
    PollFrame{poll_bytes::usb_rx_level},  PollFrame{poll_bytes::usb_tx_level},
    PollFrame{poll_bytes::keyer_speed},   PollFrame{poll_bytes::break_in},
    PollFrame{poll_bytes::other_frequency}, PollFrame{poll_bytes::other_mode},
};

// Whether a frame reaches the VFO not selected (25 or 26): a radio may refuse those.
bool reaches_other_vfo(std::span<const std::uint8_t> frame);

// Meters read one per fast step while transmitting, in this order.
inline constexpr PollFrame kTransmitMeterCycle[] = {
    PollFrame{poll_bytes::po_meter},
    PollFrame{poll_bytes::swr_meter},
    PollFrame{poll_bytes::alc_meter},
    PollFrame{poll_bytes::comp_meter},
};

}  // namespace civ
