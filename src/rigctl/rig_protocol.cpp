/*
 * Turns one line of the protocol into an outcome and writes answers as text. handle_line takes off
 * a mark for the extended form, splits the rest into words and looks up the first in a table of
 * commands. That entry's builder makes the remaining words into a Query to forward or an Immediate
 * answer. A forwarded query travels with its ReplyForm, so render can write the answer later in
 * the form the line asked for. Nothing is remembered from one line to the next.
 */
#include "rigctl/rig_protocol.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <span>

#include "rigctl/rig_radio.hpp"

namespace rig {
namespace {

using Args = std::span<const std::string_view>;

// Text for the keyer: as many words as a line holds.
constexpr std::size_t kMaxMorseWords = 512;

// Answered at once, without asking the radio.
struct Immediate {
    Answer answer;
    // Copied to Reply::close; the quit commands set it.
    bool close = false;
};
using Action = std::variant<Query, Immediate>;

// ---- Arguments -----------------------------------------------------------------------------

// A decimal number as clients write them ("7074000", "7074000.000000", "0.5"); never "inf" or
// "nan", which would slip through a plain conversion.
std::optional<double> number(std::string_view text) {
    // std::from_chars takes a minus sign but no plus, so "+5" would fail without this.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end check refuses trailing text, as in "7074000Hz", which from_chars would otherwise
    // read as 7074000.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

// Rounds to the nearest whole number, halves away from zero: "7074000.5" gives 7074001.
std::optional<std::int64_t> whole_number(std::string_view text) {
    const auto value = number(text);
    if (!value) return std::nullopt;
    constexpr double limit = 9.2e18;  // within the 64-bit range; the tuning clamp does the rest
    // The clamp comes before the rounding because llround has no defined result for a value
    // outside its range: "1e30" becomes 9200000000000000000.
    return static_cast<std::int64_t>(std::llround(std::clamp(*value, -limit, limit)));
}

// The sign is checked after rounding, so "-0.4" passes as 0 while "-1" is refused. No upper limit
// is applied here.
std::optional<std::int64_t> frequency(std::string_view text) {
    const auto hz = whole_number(text);
    if (!hz || *hz < 0) return std::nullopt;
    return hz;
}

// "VFOA" / "VFOB", or the VFO in use ("currVFO", "VFO"); nothing for a VFO this radio lacks.
std::optional<Vfo> vfo(std::string_view token) {
    if (token == "VFOA") return Vfo::a;
    if (token == "VFOB") return Vfo::b;
    if (token == "currVFO" || token == "VFO") return Vfo::current;
    return std::nullopt;
}

// "USB", "PKTUSB 2400": a mode token, then the passband (none: keep the filter).
std::optional<SetMode> mode_and_passband(Args a) {
    const auto mode = mode_from_token(a[0]);
    // A missing passband becomes -1, which keeps the filter. One that is present but unreadable
    // gives nothing, and the whole command is refused.
    const auto passband = a.size() > 1 ? whole_number(a[1]) : std::optional<std::int64_t>(-1);
    if (!mode || !passband) return std::nullopt;
    return SetMode{mode->mode, mode->data, *passband};
}

// `highest` is the largest value accepted, and everything from 1 up to it means on. With a highest
// of 1, "2" is refused; with 3, it is on.
std::optional<bool> switch_state(std::string_view text, std::int64_t highest) {
    const auto value = whole_number(text);
    if (!value || *value < 0 || *value > highest) return std::nullopt;
    return *value != 0;
}

// ---- Commands ------------------------------------------------------------------------------

using Build = std::optional<Action> (*)(Args);

// One row of the command table. handle_line checks the argument count against min_args and
// max_args before it calls `build`, so a builder may index its required arguments without
// checking; optional ones still need a size test.
struct Command {
    char short_name;  // '\0' when the command has only its long name
    std::string_view long_name;
    std::size_t min_args;
    std::size_t max_args;
    std::vector<std::string_view> keys;
    // A plain function pointer, so the lambdas in the table cannot capture anything. Returning
    // nothing makes the reply Status::invalid.
    Build build;
    bool status_always = false;
};

Immediate answered(std::vector<std::string> values) { return {Answer{Status::ok, std::move(values)}}; }

// Splits the description so that render can put a line end back after each piece. Text after the
// last '\n' would be dropped, so the description has to end with one.
std::vector<std::string> description_lines() {
    std::vector<std::string> lines;
    const std::string& text = radio_description();
    for (std::size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

// Built on the first call and kept until the program ends, so pointers to its entries and views of
// its keys stay valid after a line has been handled.
const std::vector<Command>& commands() {
    static const std::vector<Command> table = {
        {'f', "get_freq", 0, 0, {"Frequency"}, [](Args) -> std::optional<Action> { return Query{GetFrequency{}}; }},
        {'F', "set_freq", 1, 1, {}, [](Args a) -> std::optional<Action> {
             const auto hz = frequency(a[0]);
             if (!hz) return std::nullopt;
             return Query{SetFrequency{*hz}};
         }},
        {'m', "get_mode", 0, 0, {"Mode", "Passband"}, [](Args) -> std::optional<Action> { return Query{GetMode{}}; }},
        {'M', "set_mode", 1, 2, {}, [](Args a) -> std::optional<Action> {
             const auto mode = mode_and_passband(a);
             if (!mode) return std::nullopt;
             return Query{*mode};
         }},
        {'v', "get_vfo", 0, 0, {"VFO"}, [](Args) -> std::optional<Action> { return Query{GetVfo{}}; }},
        {'V', "set_vfo", 1, 1, {}, [](Args a) -> std::optional<Action> {
             const auto chosen = vfo(a[0]);
             if (!chosen) return std::nullopt;
             return Query{SetVfo{*chosen}};
         }},
        {'s', "get_split_vfo", 0, 0, {"Split", "TX VFO"}, [](Args) -> std::optional<Action> { return Query{GetSplit{}}; }},
        {'S', "set_split_vfo", 1, 2, {}, [](Args a) -> std::optional<Action> {
             const auto on = switch_state(a[0], 1);
             // Without a second argument the transmit VFO is `current`: "S 1" gives {true,
             // current}. A name vfo() does not know refuses the command instead of falling back.
             const auto tx = a.size() > 1 ? vfo(a[1]) : std::optional<Vfo>(Vfo::current);
             if (!on || !tx) return std::nullopt;
             return Query{SetSplit{*on, *tx}};
         }},
        {'i', "get_split_freq", 0, 0, {"TX Frequency"}, [](Args) -> std::optional<Action> { return Query{GetSplitFrequency{Vfo::current}}; }},
        {'I', "set_split_freq", 1, 1, {}, [](Args a) -> std::optional<Action> {
             const auto hz = frequency(a[0]);
             if (!hz) return std::nullopt;
             // The line names no transmit VFO and the parser keeps no state, so `current` goes in
             // here.
             return Query{SetSplitFrequency{*hz, Vfo::current}};
         }},
        {'x', "get_split_mode", 0, 0, {"TX Mode", "TX Passband"}, [](Args) -> std::optional<Action> { return Query{GetSplitMode{Vfo::current}}; }},
        {'X', "set_split_mode", 1, 2, {}, [](Args a) -> std::optional<Action> {
             const auto mode = mode_and_passband(a);
             if (!mode) return std::nullopt;
             return Query{SetSplitMode{mode->mode, mode->data, mode->passband, Vfo::current}};
         }},
        {'t', "get_ptt", 0, 0, {"PTT"}, [](Args) -> std::optional<Action> { return Query{GetPtt{}}; }},
        // 1 transmits, and so do 2 (microphone) and 3 (data): this radio keys one way.
        {'T', "set_ptt", 1, 1, {}, [](Args a) -> std::optional<Action> {
             const auto on = switch_state(a[0], 3);
             if (!on) return std::nullopt;
             return Query{SetPtt{*on}};
         }},
        {'l', "get_level", 1, 1, {"Level Value"}, [](Args a) -> std::optional<Action> {
             const auto level = level_from_token(a[0]);
             if (!level) return std::nullopt;
             return Query{GetLevel{*level}};
         }},
        {'L', "set_level", 2, 2, {}, [](Args a) -> std::optional<Action> {
             const auto level = level_from_token(a[0]);
             const auto value = number(a[1]);
             // The checks run left to right, so neither optional is read while empty. A meter such
             // as STRENGTH has a token but cannot be set, so "L STRENGTH 0.5" is refused, as is "L
             // AF 1.5" for its range.
             if (!level || !level_is_settable(*level) || !value || !level_value_fits(*level, *value)) return std::nullopt;
             return Query{SetLevel{*level, *value}};
         }},
        // The text is the rest of the line, its words one space apart.
        {'b', "send_morse", 1, kMaxMorseWords, {}, [](Args a) -> std::optional<Action> {
             std::string text;
             // No space goes before the first word, as `text` is still empty then. The words were
             // split on spaces and tabs, so "CQ   TEST" is sent as "CQ TEST".
             for (std::string_view word : a) (text += text.empty() ? "" : " ") += word;
             return Query{SendMorse{std::move(text)}};
         }},
        {'\0', "stop_morse", 0, 0, {}, [](Args) -> std::optional<Action> { return Query{StopMorse{}}; }},
        {'\0', "wait_morse", 0, 0, {}, [](Args) -> std::optional<Action> { return Query{WaitMorse{}}; }},
        // The program drives the radio itself: no VFO needs naming in each command.
        {'\0', "chk_vfo", 0, 0, {"ChkVFO"}, [](Args) -> std::optional<Action> { return answered({"0"}); }},
        {'\0', "dump_state", 0, 0, {}, [](Args) -> std::optional<Action> { return answered(description_lines()); }},
        {'\0', "get_powerstat", 0, 0, {"Power Status"}, [](Args) -> std::optional<Action> { return answered({"1"}); }},
        {'\0', "get_lock_mode", 0, 0, {"Locked"}, [](Args) -> std::optional<Action> { return answered({"0"}); }, true},
        {'q', "quit", 0, 0, {}, [](Args) -> std::optional<Action> { return Immediate{{}, true}; }},
        {'Q', "quit", 0, 0, {}, [](Args) -> std::optional<Action> { return Immediate{{}, true}; }},
    };
    return table;
}

// Case matters for the short names: 'f' reads the frequency and 'F' sets it. A long name needs its
// backslash, so "\get_freq" is found and "get_freq" is not.
const Command* find_command(std::string_view token) {
    for (const Command& command : commands()) {
        const bool by_short = token.size() == 1 && command.short_name != '\0' && token.front() == command.short_name;
        const bool by_long = token.size() > 1 && token.front() == '\\' && token.substr(1) == command.long_name;
        if (by_short || by_long) return &command;
    }
    return nullptr;
}

// ---- Lines -----------------------------------------------------------------------------------

bool printable(std::string_view line) {
    // Bytes from 0x80 up are refused whether char is signed or not: they are either negative, so
    // below 0x20, or above 0x7E.
    for (char c : line)
        if ((c < 0x20 || c > 0x7E) && c != '\t') return false;
    return true;
}

// A leading punctuation mark asks for the extended form; these few mean something else.
bool is_form_mark(char c) {
    // The cast is needed because std::ispunct is undefined for a negative char. '\\' is left out
    // since it begins a long name, and '#' since it begins a comment.
    return std::ispunct(static_cast<unsigned char>(c)) && c != '\\' && c != '?' && c != '_' && c != '#';
}

// The words are views into `line` and must not outlive it. None of them is empty, and a blank line
// gives no words.
std::vector<std::string_view> words(std::string_view line) {
    std::vector<std::string_view> found;
    std::size_t at = 0;
    while (at < line.size()) {
        const std::size_t start = line.find_first_not_of(" \t", at);
        if (start == std::string_view::npos) break;
        // The last word has no blank after it; find_first_of then gives npos, which the minimum
        // turns into the end of the line.
        const std::size_t end = std::min(line.find_first_of(" \t", start), line.size());
        found.push_back(line.substr(start, end - start));
        at = end;
    }
    return found;
}

// Uses the long name even when the client typed the short one: "F 7074000" is echoed as "set_freq:
// 7074000".
std::string echo(const Command& command, Args args) {
    std::string text = std::string(command.long_name) + ":";
    for (std::string_view arg : args) (text += ' ') += arg;
    return text;
}

}  // namespace

std::string status_reply(Status status) { return "RPRT " + std::to_string(static_cast<int>(status)) + "\n"; }

LineOutcome handle_line(std::string_view line) {
    // Has to come before the printable check, which would refuse the '\r' of a client that ends
    // lines with "\r\n".
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (!printable(line)) return Reply{status_reply(Status::protocol_error)};
    ReplyForm form;
    if (!line.empty() && is_form_mark(line.front())) {
        // '+' puts each record on its own line; another mark is itself the separator, so ";f" is
        // answered "get_freq:;Frequency: 7074000;RPRT 0;" on one line.
        form.separator = line.front() == '+' ? '\n' : line.front();
        line.remove_prefix(1);
    }
    const std::vector<std::string_view> tokens = words(line);
    // A mark with nothing after it also ends here, without an answer.
    if (tokens.empty() || tokens.front().front() == '#') return Silence{};
    const Command* command = find_command(tokens.front());
    // Plain even if the extended form was asked for, since there is no command to echo.
    if (command == nullptr) return Reply{status_reply(Status::not_implemented)};

    const Args args = Args(tokens).subspan(1);
    // Filled in before the arguments are checked, so a refusal is echoed too: "+F abc" gives
    // "set_freq: abc" and then "RPRT -1".
    form.echo = echo(*command, args);
    form.keys = command->keys;
    form.status_always = command->status_always;
    const bool counted = args.size() >= command->min_args && args.size() <= command->max_args;
    const std::optional<Action> action = counted ? command->build(args) : std::nullopt;
    if (!action) return Reply{render(form, Answer{Status::invalid, {}})};
    // The query and the form outlive `line`: their text is copied, and the keys are views of
    // string literals.
    if (const auto* query = std::get_if<Query>(&*action)) return Forward{*query, std::move(form)};
    const auto& immediate = std::get<Immediate>(*action);
    return Reply{render(form, immediate.answer), immediate.close};
}

std::string render(const ReplyForm& form, const Answer& answer) {
    const bool ok = answer.status == Status::ok;
    if (!form.separator) {
        if (!ok) return status_reply(answer.status);
        std::string text;
        for (const std::string& value : answer.values) (text += value) += '\n';
        // A command that reads nothing still needs a sign of success, so it gets "RPRT 0". With
        // status_always the status follows the value: "0", then "RPRT 0".
        if (answer.values.empty() || form.status_always) text += status_reply(Status::ok);
        return text;
    }
    const char separator = *form.separator;
    std::string text = form.echo + separator;
    // On failure the values are skipped, leaving the echo and the status.
    for (std::size_t i = 0; ok && i < answer.values.size(); ++i) {
        // Values beyond the last key are written without a name, as all of dump_state's are.
        if (i < form.keys.size()) (text += form.keys[i]) += ": ";
        (text += answer.values[i]) += separator;
    }
    (text += "RPRT " + std::to_string(static_cast<int>(answer.status))) += separator;
    // With another separator the records share one line, which still needs its end.
    if (separator != '\n') text += '\n';
    return text;
}

}  // namespace rig
