#pragma once
// The rig-control daemon's text protocol, one line at a time: what a line asks for, and how its
// answer is written, in the plain form ("7074000\n", "RPRT 0\n") or the extended form the line
// asks for with a leading punctuation mark ("+f" -> "get_freq:\nFrequency: 7074000\nRPRT 0\n").
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "rigctl/rig_messages.hpp"

namespace rig {

// How the answer to one line is written.
struct ReplyForm {
    std::optional<char> separator;       // set for the extended form: ends every record
    std::string echo;                    // extended form's first record: "set_freq: 7074000"
    std::vector<std::string_view> keys;  // extended form's names of the values, in order
    bool status_always = false;          // the plain form ends with "RPRT 0" even after values
};

// Answered at once, without the radio.
struct Reply {
    std::string text;
    bool close = false;  // the client asked to leave: close once the text is sent
};
// For the radio: asked of the interface, written with `form` when answered.
struct Forward {
    Query query;
    ReplyForm form;
};
// Nothing to answer (an empty line or a comment).
struct Silence {};

using LineOutcome = std::variant<Silence, Reply, Forward>;

// One line as received, without its line end.
LineOutcome handle_line(std::string_view line);
std::string render(const ReplyForm& form, const Answer& answer);
// "RPRT <status>\n", the plain answer to a line that could not be taken.
std::string status_reply(Status status);

}  // namespace rig
