#include "comm/link_worker.hpp"

#include <algorithm>
#include <bitset>
#include <iterator>
#include <thread>

#include "comm/civ_commands.hpp"
#include "comm/civ_decoder.hpp"
#include "comm/command_coalescing.hpp"

LinkWorker::LinkWorker(std::unique_ptr<SerialPort> port, Receiver<LinkCommand> commands,
                       Sender<LinkEvent> events, StopFlag stop_flag, RepaintRequest repaint)
    : port_(std::move(port)),
      commands_(std::move(commands)),
      events_(std::move(events)),
      stop_flag_(std::move(stop_flag)),
      repaint_(std::move(repaint)) {
    const auto start = Clock::now();
    fast_timer_ = transmit_state_timer_ = slow_timer_ = last_frame_ = start;
}

void LinkWorker::run() {
    while (!stop_requested()) {
        write_queued_commands();
        if (stop_requested()) break;

        const auto now = Clock::now();
        if (now - last_frame_ >= kSilenceLimit) {
            deliver(LinkLost{kCatLostText});
            return;
        }
        write_due_polls(now);

        const auto read = port_->read_some(read_buffer_);
        if (!read) {
            deliver(LinkLost{kSerialLostPrefix + read.error()});
            return;
        }
        assembler_.append(std::span(read_buffer_).first(read.value()));
        decode_pending();

        std::this_thread::sleep_for(kRoundPause);
    }
    // Commands sent just before the stop still reach the radio, receive first.
    write_closing_commands();
}

// Adds what the user interface queued since, up to a Disconnect, and drops what it overwrites.
void LinkWorker::take_queued_commands() {
    while (pending_.empty() || !std::holds_alternative<Disconnect>(pending_.back())) {
        auto command = commands_.try_receive();
        if (!command) break;
        pending_.push_back(std::move(*command));
    }
    pending_ = civ::coalesce_commands(pending_);
}

// Until the queue is empty or a Disconnect is taken, commands arriving meanwhile included. A kind
// already written in this drain waits for the next round: a slider dragged at the frame rate
// queues a value faster than they can be written, and polls and reads must go on meanwhile. When
// the stop flag rises the drain gives way at once, so that receive is written first.
void LinkWorker::write_queued_commands() {
    std::bitset<std::variant_size_v<LinkCommand>> written;
    for (take_queued_commands(); !pending_.empty() && !stop_requested(); take_queued_commands()) {
        const LinkCommand next = pending_.front();
        if (written.test(next.index())) return;
        pending_.erase(pending_.begin());
        if (std::holds_alternative<Disconnect>(next)) return;
        written.set(next.index());
        execute(next);
    }
}

void LinkWorker::write_closing_commands() {
    take_queued_commands();
    const auto disconnect = std::find_if(pending_.begin(), pending_.end(),
                                         [](const LinkCommand& c) { return std::holds_alternative<Disconnect>(c); });
    const std::vector<LinkCommand> queued(pending_.begin(), disconnect);
    for (const LinkCommand& command : civ::closing_commands(queued, flags_.transmitting)) execute(command);
}

void LinkWorker::execute(const LinkCommand& command) {
    if (const auto frame = civ::build_command_frame(command, flags_.remembered_filter)) {
        (void)port_->write_all(*frame);  // a dead line shows up in reads and the watchdog
    }
    civ::apply_command_to_flags(command, flags_);
    std::this_thread::sleep_for(kCommandPause);
}

void LinkWorker::write_due_polls(Clock::time_point now) {
    if (now - fast_timer_ >= kFastPeriod) {
        if (flags_.transmitting) {
            write_poll(civ::kTransmitMeterCycle[transmit_meter_index_]);
            transmit_meter_index_ = (transmit_meter_index_ + 1) % std::size(civ::kTransmitMeterCycle);
        } else {
            write_poll(civ::kSMeterPoll);
        }
        fast_timer_ = now;
    }
    if (now - transmit_state_timer_ >= kTransmitStatePeriod) {
        write_poll(civ::kTransmitStatePoll);
        transmit_state_timer_ = now;
    }
    // Settings are not re-read while transmitting; the cycle resumes where it stopped.
    if (!flags_.transmitting && now - slow_timer_ >= kSlowPeriod) {
        write_poll(next_slow_poll());
        slow_timer_ = now;
    }
}

// The next setting of the slow cycle; the other VFO's are left out once the radio refused them.
std::span<const std::uint8_t> LinkWorker::next_slow_poll() {
    civ::PollFrame poll;
    do {
        poll = civ::kSlowPollCycle[slow_poll_index_];
        slow_poll_index_ = (slow_poll_index_ + 1) % std::size(civ::kSlowPollCycle);
    } while (flags_.other_vfo_refused && civ::reaches_other_vfo(poll));
    return poll;
}

void LinkWorker::write_poll(std::span<const std::uint8_t> frame) {
    (void)port_->write_all(frame);
    if (civ::reaches_other_vfo(frame)) flags_.other_vfo_asked = true;
}

void LinkWorker::decode_pending() {
    assembler_.extract([this](std::span<const std::uint8_t> frame) {
        last_frame_ = Clock::now();
        if (civ::is_scope_frame(frame)) {
            if (auto sweep = scope_.add(frame)) deliver(std::move(*sweep));
        } else if (auto event = civ::decode_frame(frame, flags_)) {
            deliver(std::move(*event));
        }
    });
}

void LinkWorker::deliver(LinkEvent event) {
    if (events_.send(std::move(event)) && repaint_) repaint_();
}
