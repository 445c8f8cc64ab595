#include "comm/link_worker.hpp"

#include <algorithm>
#include <bitset>
#include <iterator>
#include <thread>

#include "comm/civ_commands.hpp"
#include "comm/civ_decoder.hpp"
#include "comm/command_coalescing.hpp"
#include "comm/crash_release.hpp"

LinkWorker::LinkWorker(std::unique_ptr<SerialPort> port, std::shared_ptr<Wakeup> wakeup,
                       Receiver<LinkCommand> commands, Sender<LinkEvent> events, StopFlag stop_flag,
                       RepaintRequest repaint)
    : port_(std::move(port)),
      wakeup_(std::move(wakeup)),
      commands_(std::move(commands)),
      events_(std::move(events)),
      stop_flag_(std::move(stop_flag)),
      repaint_(std::move(repaint)) {
    const auto start = Clock::now();
    fast_timer_ = transmit_state_timer_ = slow_timer_ = last_frame_ = start;
    // Held weakly: the interface keeps its stop flag, and with it this, after the worker has gone.
    const auto wake = [weak = std::weak_ptr<Wakeup>(wakeup_)] {
        if (const auto wakeup = weak.lock()) wakeup->raise();
    };
    commands_.notify_on_send(wake);
    stop_flag_->notify_on_raise(wake);
}

// Before the port closes: its descriptor may be reused for anything else afterwards.
LinkWorker::~LinkWorker() {
    if (crash_release_armed_) disarm_crash_release(port_->native_handle());
}

void LinkWorker::run() {
    while (!stop_requested()) {
        // Lowered before the queue is looked at: a command sent from here on raises it again.
        wakeup_->take();
        write_queued_commands();
        if (stop_requested()) break;

        const auto now = Clock::now();
        if (now - last_frame_ >= kSilenceLimit) {
            deliver(LinkLost{kCatLostText});
            return;
        }
        end_overlong_transmission(now);
        write_due_polls(now);

        const auto read = port_->read_some(read_buffer_, time_to_wait(), *wakeup_);
        if (!read) {
            deliver(LinkLost{kSerialLostPrefix + read.error()});
            return;
        }
        if (read.value() == 0) continue;
        assembler_.append(std::span(read_buffer_).first(read.value()));
        decode_pending();
        // The rest of a frame cut short is on its way, and the radio sends in bursts (a scope
        // sweep is hundreds of bytes): more gathers meanwhile rather than waking the worker for
        // every few bytes. A command still goes at once.
        if (!assembler_.pending().empty()) wakeup_->wait(std::min(kBurstGather, time_to_wait()));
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
    for (const LinkCommand& command : civ::closing_commands(queued, may_transmit(), flags_.cw_sent)) execute(command);
}

void LinkWorker::execute(const LinkCommand& command) {
    if (const auto* limit = std::get_if<SetTransmitLimit>(&command)) {
        transmit_limit_ = std::chrono::seconds(limit->seconds);
        return;  // nothing for the radio
    }
    // The crash path is armed before the radio can be keyed, and stands down once receive is written.
    // Text for the keyer keys the radio as push-to-talk does (break-in), and the limit covers it.
    const auto* ptt = std::get_if<SetPtt>(&command);
    if (((ptt && ptt->on) || std::holds_alternative<SendCw>(command)) && !keyed_since_) {
        keyed_since_ = Clock::now();
        follow_transmit_state();
    }
    if (const auto frame = civ::build_command_frame(command, flags_.remembered_filter)) {
        (void)port_->write_all(*frame);  // a dead line shows up in reads and the watchdog
    }
    civ::apply_command_to_flags(command, flags_);
    if (ptt && !ptt->on) keyed_since_.reset();
    follow_transmit_state();
    std::this_thread::sleep_for(kCommandPause);
}

// The radio has transmitted for the whole limit since we keyed it: back to receive, whatever the
// interface is doing, and the interface is told why.
void LinkWorker::end_overlong_transmission(Clock::time_point now) {
    if (!keyed_since_ || transmit_limit_.count() == 0 || now - *keyed_since_ < transmit_limit_) return;
    // Told first: the write is followed by the pause between commands.
    deliver(TransmitTimedOut{static_cast<std::uint32_t>(transmit_limit_.count())});
    if (flags_.cw_sent) execute(StopCw{});
    execute(SetPtt{false});
}

// Armed while the radio may transmit.
void LinkWorker::follow_transmit_state() {
    const bool armed = may_transmit();
    if (armed == crash_release_armed_) return;
    crash_release_armed_ = armed;
    if (armed)
        arm_crash_release(port_->native_handle());
    else
        disarm_crash_release(port_->native_handle());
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
    if (slow_cycle_runs() && now - slow_timer_ >= kSlowPeriod) {
        write_poll(next_slow_poll());
        slow_timer_ = now;
    }
}

// Until the next poll or the watchdog is due; no wait while commands are still waiting their turn.
std::chrono::milliseconds LinkWorker::time_to_wait() const {
    if (!pending_.empty()) return std::chrono::milliseconds(0);
    auto due = std::min({fast_timer_ + kFastPeriod, transmit_state_timer_ + kTransmitStatePeriod,
                         last_frame_ + kSilenceLimit});
    if (slow_cycle_runs()) due = std::min(due, slow_timer_ + kSlowPeriod);
    if (keyed_since_ && transmit_limit_.count() != 0) due = std::min(due, *keyed_since_ + transmit_limit_);
    // Rounded up: a wait that ends before the time would only wait again.
    return std::max(std::chrono::ceil<std::chrono::milliseconds>(due - Clock::now()), std::chrono::milliseconds(0));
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
    follow_transmit_state();
}

void LinkWorker::deliver(LinkEvent event) {
    if (events_.send(std::move(event)) && repaint_) repaint_();
}
