#pragma once
// The loop that owns the serial port for the life of one connection: it writes queued commands,
// polls the transceiver on a fixed schedule, decodes what comes back into events, and ends on the
// stop flag, on 2.5 s without a frame from the transceiver, or on a read error. Between times it
// waits on the port and on its wake-up together, which every queued command and the stop flag
// raise: nothing else wakes it before the next poll is due. It also keeps the transmit limit, so
// that a window that stalls cannot hold the transmitter on, and arms the crash path while the
// radio may be keyed.
#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "common/channel.hpp"
#include "common/repaint.hpp"
#include "comm/frame_assembler.hpp"
#include "comm/link_connection.hpp"
#include "comm/link_flags.hpp"
#include "comm/scope_assembler.hpp"
#include "comm/serial_port.hpp"
#include "comm/wakeup.hpp"

class LinkWorker {
public:
    using Clock = std::chrono::steady_clock;

    static constexpr auto kCommandPause = std::chrono::milliseconds(20);
    static constexpr auto kBurstGather = std::chrono::milliseconds(5);
    static constexpr auto kFastPeriod = std::chrono::milliseconds(40);
    static constexpr auto kTransmitStatePeriod = std::chrono::milliseconds(80);
    static constexpr auto kSlowPeriod = std::chrono::milliseconds(150);
    static constexpr auto kSilenceLimit = std::chrono::milliseconds(2500);

    LinkWorker(std::unique_ptr<SerialPort> port, std::shared_ptr<Wakeup> wakeup, Receiver<LinkCommand> commands,
               Sender<LinkEvent> events, StopFlag stop_flag, RepaintRequest repaint);

    ~LinkWorker();
    LinkWorker(const LinkWorker&) = delete;
    LinkWorker& operator=(const LinkWorker&) = delete;

    // Loops until the worker ends; everything it owns is released with the object.
    void run();

private:
    bool stop_requested() const { return stop_flag_->raised(); }
    // Settings are not re-read while transmitting; the cycle resumes where it stopped.
    bool slow_cycle_runs() const { return !flags_.transmitting; }
    // Keyed by us, or keyed by other means as the radio's readings say.
    bool may_transmit() const { return keyed_since_.has_value() || flags_.transmitting; }
    std::chrono::milliseconds time_to_wait() const;
    void take_queued_commands();
    void write_queued_commands();
    void write_closing_commands();
    void execute(const LinkCommand& command);
    void end_overlong_transmission(Clock::time_point now);
    void follow_transmit_state();
    void write_due_polls(Clock::time_point now);
    void write_poll(std::span<const std::uint8_t> frame);
    std::span<const std::uint8_t> next_slow_poll();
    void decode_pending();
    void deliver(LinkEvent event);

    std::unique_ptr<SerialPort> port_;
    std::shared_ptr<Wakeup> wakeup_;
    Receiver<LinkCommand> commands_;
    Sender<LinkEvent> events_;
    StopFlag stop_flag_;
    RepaintRequest repaint_;

    // Taken from the channel and not written yet; a Disconnect, when taken, is the last.
    std::vector<LinkCommand> pending_;
    std::array<std::uint8_t, 1024> read_buffer_{};
    civ::FrameAssembler assembler_;
    civ::ScopeAssembler scope_;
    LinkFlags flags_;
    std::size_t transmit_meter_index_ = 0;
    std::size_t slow_poll_index_ = 0;
    Clock::time_point fast_timer_;
    Clock::time_point transmit_state_timer_;
    Clock::time_point slow_timer_;
    Clock::time_point last_frame_;
    std::chrono::seconds transmit_limit_{0};  // none while zero
    // Since when the radio transmits because we keyed it; readings do not end this, our receive does.
    std::optional<Clock::time_point> keyed_since_;
    bool crash_release_armed_ = false;
};
