/*
 * Cuts a client's buffered bytes into lines and builds the replies in order. next_query answers
 * what it can by itself and stops at the first line that needs the radio, keeping it in awaited_
 * until answer() renders the result. That single slot keeps replies in the order of the lines.
 * split_tx_ carries the transmit VFO from one split query to later ones.
 */
#include "rigctl/rig_session.hpp"

void RigSession::remember_split(rig::Query& query) {
    if (const auto* split = std::get_if<rig::SetSplit>(&query); split && split->on && split->tx_vfo != rig::Vfo::current)
        split_tx_ = split->tx_vfo;
    if (auto* get = std::get_if<rig::GetSplitFrequency>(&query)) get->tx_vfo = split_tx_;
    if (auto* set = std::get_if<rig::SetSplitFrequency>(&query)) set->tx_vfo = split_tx_;
    if (auto* get = std::get_if<rig::GetSplitMode>(&query)) get->tx_vfo = split_tx_;
    if (auto* set = std::get_if<rig::SetSplitMode>(&query)) set->tx_vfo = split_tx_;
}

bool RigSession::wants_input() const {
    if (input_ended_) return false;
    // A buffer of exactly kMaxLine bytes still reads on, since the newline that completes it may
    // come next.
    return closing_ || (input_.size() <= kMaxLine && output_.size() < kOutputLimit);
}

std::optional<rig::Query> RigSession::next_query() {
    while (!awaited_ && !closing_ && output_.size() < kOutputLimit) {
        const std::size_t end = input_.find('\n');
        // With a newline the line's own length counts, without one all the buffered bytes: 1024
        // pass, 1025 end the session.
        if (end == std::string::npos ? input_.size() > kMaxLine : end > kMaxLine) {
            output_ += rig::status_reply(rig::Status::protocol_error);
            closing_ = true;
            return std::nullopt;
        }
        if (end == std::string::npos) return std::nullopt;
        rig::LineOutcome outcome = rig::handle_line(std::string_view(input_).substr(0, end));
        input_.erase(0, end + 1);
        if (auto* reply = std::get_if<rig::Reply>(&outcome)) {
            output_ += reply->text;
            closing_ = reply->close;
        } else if (auto* forward = std::get_if<rig::Forward>(&outcome)) {
            remember_split(forward->query);
            awaited_ = std::move(*forward);
            return awaited_->query;
        }
    }
    return std::nullopt;
}

// A client that finds split already on takes the transmit VFO it was told as its own.
void RigSession::learn_split(const rig::Answer& answer) {
    if (!awaited_ || !std::holds_alternative<rig::GetSplit>(awaited_->query)) return;
    if (answer.status != rig::Status::ok || answer.values.size() != 2 || answer.values[0] != "1") return;
    split_tx_ = answer.values[1] == "VFOB" ? rig::Vfo::b : rig::Vfo::a;
}

void RigSession::answer(const rig::Answer& answer) {
    if (!awaited_) return;
    learn_split(answer);
    output_ += rig::render(awaited_->form, answer);
    awaited_.reset();
}

bool RigSession::finished() const {
    // A last line without its newline does not hold the session open, but an awaited answer does.
    const bool done = closing_ || (input_ended_ && !awaited_ && input_.find('\n') == std::string::npos);
    return done && output_.empty();
}
