#include "keyer.hpp"

#include <algorithm>
#include <cstdio>

#include "comm/cw_text.hpp"
#include "common/ic7300.hpp"

namespace vradio {

namespace {

constexpr std::uint8_t kCw = ic7300::code_of(ic7300::Mode::cw);
constexpr std::uint8_t kCwReverse = ic7300::code_of(ic7300::Mode::cw_r);
constexpr std::uint8_t kKeyerSpeed = 0x0C;
// Semi break-in holds the transmitter this long after the last element, as the radio's default
// delay does; full break-in drops it at once.
constexpr std::chrono::milliseconds kSemiHang{300};

// On standard output, so whoever runs the radio sees what went on the air.
void report(const char* what, const std::string& text) {
    std::printf("CW %s : %s\n", what, text.c_str());
    std::fflush(stdout);
}

}  // namespace

bool Keyer::takes(std::string_view text) const {
    const std::uint8_t mode = state_.active().mode;
    return (mode == kCw || mode == kCwReverse) && state_.break_in != kBreakInOff && !text.empty() &&
           text.size() <= civ::cw::kMaxFrameText && std::all_of(text.begin(), text.end(), civ::cw::is_sendable);
}

bool Keyer::send(std::string_view text, Clock::time_point now) {
    if (!takes(text)) return false;
    held_.emplace_back(text);
    if (held_.size() == 1) start_front(now);
    receive_at_.reset();
    state_.transmitting = true;
    return true;
}

void Keyer::stop(Clock::time_point now) {
    advance(now);
    if (!held_.empty()) {
        // The characters of the front text whose whole time has passed went out.
        const std::string& front = held_.front();
        std::size_t sent = 0;
        while (sent < front.size() &&
               front_started_ + civ::cw::send_time(std::string_view(front).substr(0, sent + 1), front_wpm_) <= now)
            ++sent;
        std::string unsent = front.substr(sent);
        for (std::size_t i = 1; i < held_.size(); ++i) unsent += held_[i];
        report("arrêté", unsent);
        held_.clear();
    }
    receive_at_.reset();
    state_.transmitting = false;
}

std::optional<Keyer::Clock::time_point> Keyer::next_change_at() const {
    if (!held_.empty()) return front_ends_at();
    return receive_at_;
}

void Keyer::advance(Clock::time_point now) {
    while (!held_.empty() && front_ends_at() <= now) {
        const auto ended = front_ends_at();
        report("envoyé", held_.front());
        held_.pop_front();
        if (!held_.empty()) start_front(ended);
        else receive_at_ = ended + (state_.break_in == kBreakInSemi ? kSemiHang : std::chrono::milliseconds(0));
    }
    if (receive_at_ && *receive_at_ <= now) {
        receive_at_.reset();
        state_.transmitting = false;
    }
}

void Keyer::start_front(Clock::time_point at) {
    front_started_ = at;
    front_wpm_ = civ::cw::wpm_of_level(state_.levels.at(kKeyerSpeed));
}

Keyer::Clock::time_point Keyer::front_ends_at() const {
    return front_started_ + civ::cw::send_time(held_.front(), front_wpm_);
}

}  // namespace vradio
