// Which queued commands the link worker still writes: only the newest value of each setting, and
// on closing, receive first and never transmit.
#include <gtest/gtest.h>

#include "comm/civ_commands.hpp"
#include "comm/command_coalescing.hpp"
#include "support/hex.hpp"

namespace {

using Commands = std::vector<LinkCommand>;

// The frames a list stands for, so that a failure reads as bytes on the line.
std::string frames_of(const Commands& commands) {
    // Used for failure messages; the tests compare the commands themselves. The filter passed is a
    // fixed 1, so data mode on prints 01 whatever SetMode comes before it. A command without a
    // frame prints as Disconnect, the only such command in these tables.
    std::string text;
    for (const LinkCommand& command : commands) {
        const auto frame = civ::build_command_frame(command, 1);
        text += "\n  " + (frame ? hex_text(*frame) : std::string("Disconnect"));
    }
    return text;
}

struct CoalesceCase {
    const char* name;
    Commands queued;
    Commands written;
};

// A newer value removes the older one of the same setting unless a command between them may depend
// on it or change what it applies to. The survivor keeps the newer one's place: AF 1, RF power 5,
// AF 2, RF power 6 becomes AF 2, RF power 6. Levels pass over frequency and mode, but not over
// SetPtt, SwapVfo or Disconnect. Removing a frequency before a preamp setting would apply that
// preamp on the wrong band.
TEST(CommandCoalescing, OnlyTheNewestValueOfEachSettingIsWrittenInOrder) {
    // The data mode rows follow from its frame taking the filter of the last SetMode. With filter
    // 1, then filter 3, then data on, the first mode can go, since data on uses 3 either way. With
    // filter 2, data on, filter 3, data on, all four stay: without the first mode, the first data
    // on would go out with an older filter.
    const CoalesceCase cases[] = {
        {"nothing queued", {}, {}},
        {"a dragged slider", {SetAfGain{1}, SetAfGain{2}, SetAfGain{3}}, {SetAfGain{3}}},
        {"two sliders in turn", {SetAfGain{1}, SetRfPower{5}, SetAfGain{2}, SetRfPower{6}},
         {SetAfGain{2}, SetRfPower{6}}},
        {"each level is a value of its own", {SetUsbRxLevel{1}, SetUsbTxLevel{2}, SetMicGain{3}},
         {SetUsbRxLevel{1}, SetUsbTxLevel{2}, SetMicGain{3}}},
        {"a level passes over other settings", {SetSquelch{1}, SetFrequency{7'000'000}, SetMode{ic7300::Mode::usb, 2}, SetSquelch{2}},
         {SetFrequency{7'000'000}, SetMode{ic7300::Mode::usb, 2}, SetSquelch{2}}},
        {"tuning, with a level between", {SetFrequency{7'000'000}, SetAfGain{9}, SetFrequency{7'000'010}},
         {SetAfGain{9}, SetFrequency{7'000'010}}},
        {"a frequency is not passed over by a preamp setting",
         {SetFrequency{7'000'000}, SetPreamp{1}, SetFrequency{14'000'000}},
         {SetFrequency{7'000'000}, SetPreamp{1}, SetFrequency{14'000'000}}},
        {"a preamp setting may belong to the band", {SetPreamp{1}, SetFrequency{14'000'000}, SetPreamp{2}},
         {SetPreamp{1}, SetFrequency{14'000'000}, SetPreamp{2}}},
        {"an AGC setting may belong to the mode", {SetAgc{1}, SetMode{ic7300::Mode::cw, 1}, SetAgc{3}},
         {SetAgc{1}, SetMode{ic7300::Mode::cw, 1}, SetAgc{3}}},
        {"SetPtt is never dropped", {SetPtt{true}, SetPtt{false}, SetPtt{true}},
         {SetPtt{true}, SetPtt{false}, SetPtt{true}}},
        {"a level before and after keying the transmitter", {SetRfPower{10}, SetPtt{true}, SetRfPower{50}},
         {SetRfPower{10}, SetPtt{true}, SetRfPower{50}}},
        {"frequencies of two VFOs", {SetFrequency{7'000'000}, SelectVfo{true}, SetFrequency{14'000'000}},
         {SetFrequency{7'000'000}, SelectVfo{true}, SetFrequency{14'000'000}}},
        {"swapping twice is not swapping once", {SwapVfo{}, SwapVfo{}}, {SwapVfo{}, SwapVfo{}}},
        {"equalizing, then changing, then equalizing", {EqualizeVfo{}, SetFrequency{3'600'000}, EqualizeVfo{}},
         {EqualizeVfo{}, SetFrequency{3'600'000}, EqualizeVfo{}}},
        {"levels across a VFO swap", {SetAfGain{1}, SwapVfo{}, SetAfGain{2}}, {SetAfGain{1}, SwapVfo{}, SetAfGain{2}}},
        {"the last mode, then data mode on with its filter", {SetMode{ic7300::Mode::usb, 1}, SetMode{ic7300::Mode::lsb, 3}, SetDataMode{true}},
         {SetMode{ic7300::Mode::lsb, 3}, SetDataMode{true}}},
        {"data mode on uses the filter of the mode before it",
         {SetMode{ic7300::Mode::usb, 2}, SetDataMode{true}, SetMode{ic7300::Mode::lsb, 3}, SetDataMode{true}},
         {SetMode{ic7300::Mode::usb, 2}, SetDataMode{true}, SetMode{ic7300::Mode::lsb, 3}, SetDataMode{true}}},
        {"data mode toggled", {SetDataMode{true}, SetDataMode{false}}, {SetDataMode{false}}},
        {"split toggled around a level", {SetSplit{true}, SetMicGain{4}, SetSplit{false}},
         {SetMicGain{4}, SetSplit{false}}},
        {"a Disconnect ends what may be passed over", {SetAfGain{1}, Disconnect{}, SetAfGain{2}},
         {SetAfGain{1}, Disconnect{}, SetAfGain{2}}},
        {"before a Disconnect", {SetTuner{true}, SetTuner{false}, Disconnect{}}, {SetTuner{false}, Disconnect{}}},
    };
    for (const CoalesceCase& c : cases) {
        const Commands written = civ::coalesce_commands(c.queued);
        // Compares the whole lists, so a wrong order or an extra command fails as well.
        // EXPECT_TRUE with frames_of prints the bytes, where EXPECT_EQ would leave the printing to
        // gtest.
        EXPECT_TRUE(written == c.written) << c.name << ", written:" << frames_of(written) << "\nexpected:"
                                          << frames_of(c.written);
    }
}

// The two booleans are the link's state at closing, separate from the queue: a transmission or
// keyer text already written has to be ended even when nothing is queued. cw_sent comes last with
// a default, so rows without the keyer can omit it.
struct ClosingCase {
    const char* name;
    Commands queued;
    bool transmitting;
    Commands written;
    bool cw_sent = false;
};

// Queued SetPtt{true} and SendCw are dropped. A single SetPtt{false} goes ahead of the settings if
// the radio is transmitting or one was queued, wherever it stood. If keyer text was sent, StopCw
// goes before it. Traced: keying on, RF power 3, receive, while transmitting, becomes receive, RF
// power 3.
TEST(CommandCoalescing, AClosingLinkWritesReceiveFirstAndNeverTransmits) {
    // Keying has to be removed before the settings are coalesced. RF power 1, keying on, RF power
    // 2 gives just RF power 2 here, whereas coalescing with the keying still in place keeps both
    // levels. A receive or stop that is both queued and called for by the state is written once,
    // as the last row shows.
    const ClosingCase cases[] = {
        {"nothing queued, receiving", {}, false, {}},
        {"nothing queued, transmitting", {}, true, {SetPtt{false}}},
        {"settings only", {SetAfGain{1}, SetAfGain{2}, SetFrequency{7'000'000}}, false,
         {SetAfGain{2}, SetFrequency{7'000'000}}},
        {"the exit's receive behind a long queue", {SetAfGain{1}, SetFrequency{7'000'000}, SetPtt{false}}, true,
         {SetPtt{false}, SetAfGain{1}, SetFrequency{7'000'000}}},
        {"keying queued before the receive", {SetPtt{true}, SetRfPower{3}, SetPtt{false}}, true,
         {SetPtt{false}, SetRfPower{3}}},
        {"keying queued after the receive", {SetPtt{false}, SetMicGain{7}, SetPtt{true}}, false,
         {SetPtt{false}, SetMicGain{7}}},
        {"keying queued alone is dropped", {SetPtt{true}}, false, {}},
        {"settings around a dropped keying coalesce", {SetRfPower{1}, SetPtt{true}, SetRfPower{2}}, false,
         {SetRfPower{2}}},
        {"the keyer sending: stopped, then receive", {}, true, {StopCw{}, SetPtt{false}}, true},
        {"text for the keyer queued is dropped", {SendCw{"CQ"}, SetKeyerSpeed{40}}, false, {SetKeyerSpeed{40}}},
        {"the exit's stop behind the keyer's text", {SendCw{"CQ"}, StopCw{}, SetPtt{false}}, true,
         {StopCw{}, SetPtt{false}}, true},
    };
    for (const ClosingCase& c : cases) {
        // The queue alone doesn't settle the result: an empty one gives nothing, SetPtt{false}, or
        // StopCw and SetPtt{false}, depending on the two state arguments.
        const Commands written = civ::closing_commands(c.queued, c.transmitting, c.cw_sent);
        EXPECT_TRUE(written == c.written) << c.name << ", written:" << frames_of(written) << "\nexpected:"
                                          << frames_of(c.written);
    }
}

}  // namespace
