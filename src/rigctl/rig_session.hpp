#pragma once
// One network client's conversation, without the socket: the bytes it sent are cut into lines,
// each line is answered in order (at once, or once the radio's answer for it has come back), and
// the text to send waits here until the socket takes it. Everything a client can fill is bounded.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "rigctl/rig_protocol.hpp"

class RigSession {
public:
    // A longer line is refused and the client is closed: it speaks no rig-control protocol.
    static constexpr std::size_t kMaxLine = 1024;
    // Above this much unsent text the client's lines wait until it reads its answers.
    static constexpr std::size_t kOutputLimit = 16 * 1024;

    // Bytes received; once the client is being closed they are dropped unread.
    void receive(std::span<const std::uint8_t> bytes) {
        if (!closing_) input_.append(bytes.begin(), bytes.end());
    }
    // The client will send nothing more; its complete lines are still answered.
    void end_input() { input_ended_ = true; }
    // Whether to take more of the client's bytes now. A client being closed has its bytes taken
    // and dropped, so that closing the connection does not reset it before the last answer.
    bool wants_input() const;

    // Answers the lines that need no radio, up to the next one that does, which it returns with
    // what this client said before filled in (the transmit VFO it chose for split).
    // Nothing while an answer is awaited, while the client is behind with reading, or when there
    // is no complete line.
    std::optional<rig::Query> next_query();
    // The radio's answer to the query last returned.
    void answer(const rig::Answer& answer);

    const std::string& output() const { return output_; }
    void sent(std::size_t count) { output_.erase(0, count); }

    // Nothing more to do: the client asked to leave or broke the protocol, or its input ended,
    // and everything owed to it has been sent.
    bool finished() const;

private:
    void remember_split(rig::Query& query);
    void learn_split(const rig::Answer& answer);

    std::string input_;
    std::string output_;
    std::optional<rig::Forward> awaited_;
    bool input_ended_ = false;
    bool closing_ = false;
    rig::Vfo split_tx_ = rig::Vfo::current;  // the transmit VFO this client named or was told for split
};
