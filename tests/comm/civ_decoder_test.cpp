// What each frame from the transceiver becomes.
#include <gtest/gtest.h>

#include "comm/civ_commands.hpp"
#include "comm/civ_decoder.hpp"
#include "support/event_text.hpp"
#include "support/hex.hpp"

namespace {

struct DecodeCase {
    const char* frame;
    const char* event;  // "" when the frame gives no event
};

// The flags are taken by reference because decoding both reads and changes them: a short mode
// reply reads data_mode, and a transmit state reply writes transmitting.
std::string decoded(const char* frame, LinkFlags& flags) {
    const auto bytes = hex_bytes(frame);
    const auto event = civ::decode_frame(bytes, flags);
    return event ? event_text(*event) : "";
}

// The flags are a copy, so the caller's stay as they were, but the rows share that one copy and
// run in order. A row that changes a flag would affect the rows after it. Tests that check flags
// afterwards call decoded directly.
void expect_all(const std::vector<DecodeCase>& cases, LinkFlags flags = {}) {
    for (const auto& c : cases) EXPECT_EQ(decoded(c.frame, flags), c.event) << c.frame;
}

// The five bytes are decimal pairs, lowest first: 00 40 07 07 00 reads 00 07 07 40 00, which is 7
// 074 000. Both limits are inclusive: 30 000 and 74 800 000 Hz give an event, one hertz beyond
// either gives none. A reply carries command 03 and a broadcast carries 00, with the same layout.
TEST(CivDecoder, FrequencyRepliesAndBroadcastsWithinTheTunableRange) {
    expect_all({
        {"FE FE E0 94 03 00 40 07 07 00 FD", "Frequency 7074000"},
        {"FE FE 00 94 00 00 40 07 07 00 FD", "Frequency 7074000"},    // transceive broadcast
        {"FE FE E0 94 03 00 00 03 00 00 FD", "Frequency 30000"},
        {"FE FE E0 94 03 00 00 80 74 00 FD", "Frequency 74800000"},
        {"FE FE E0 94 03 99 99 02 00 00 FD", ""},                     // 29 999 Hz
        {"FE FE E0 94 03 01 00 80 74 00 FD", ""},                     // 74 800 001 Hz
        {"FE FE E0 94 03 00 40 07 07 FD", ""},                        // one byte short
        {"FE FE E0 94 03 00 40 07 07 00 00 FD", "Frequency 7074000"},  // longer frames still read
    });
}

// The length decides the layout. Two bytes are mode and filter, so 01 02 is mode 1, filter 2.
// Three bytes are mode, data and filter, so 00 01 03 is mode 0, data on, filter 3: the filter
// moves to the end. A mode the program doesn't have gives no event, rather than a nearby one.
TEST(CivDecoder, ModeRepliesWithAndWithoutDataByte) {
    expect_all({
        {"FE FE E0 94 04 01 02 FD", "Mode 1 filter 2 data off"},
        {"FE FE 00 94 01 03 02 FD", "Mode 3 filter 2 data off"},  // broadcast
        {"FE FE E0 94 04 00 01 03 FD", "Mode 0 filter 3 data on"},
        {"FE FE E0 94 04 05 00 01 FD", "Mode 5 filter 1 data off"},
        {"FE FE E0 94 04 02 02 01 FD", "Mode 2 filter 1 data off"},  // only 01 means data on
        {"FE FE E0 94 04 04 01 FD", ""},                              // RTTY
        {"FE FE E0 94 04 07 01 FD", ""},                              // CW-R
        {"FE FE E0 94 04 01 FD", ""},                                 // too short
    });
}

// Two bytes leave no room for the data mode, so the decoder fills it in from the flag that
// SetDataMode sets when executed. Reporting off instead would contradict a data mode just switched
// on.
TEST(CivDecoder, ShortModeReplyTakesTheWorkersDataModeFlag) {
    LinkFlags flags;
    flags.data_mode = true;
    expect_all({{"FE FE E0 94 04 01 03 FD", "Mode 1 filter 3 data on"}}, flags);
}

// Unlisted values are handled differently here. An unknown VFO byte gives no event, while split
// reads off for 02, and the attenuator reads off for 01 because its on value is 20. A frame
// without a value byte gives nothing.
TEST(CivDecoder, VfoSplitAndAttenuator) {
    expect_all({
        {"FE FE E0 94 07 00 FD", "Vfo A"},
        {"FE FE E0 94 07 01 FD", "Vfo B"},
        {"FE FE E0 94 07 B0 FD", ""},
        {"FE FE E0 94 0F 01 FD", "Split on"},
        {"FE FE E0 94 0F 00 FD", "Split off"},
        {"FE FE E0 94 0F 02 FD", "Split off"},
        {"FE FE E0 94 11 20 FD", "Attenuator on"},
        {"FE FE E0 94 11 00 FD", "Attenuator off"},
        {"FE FE E0 94 11 01 FD", "Attenuator off"},
        {"FE FE E0 94 07 FD", ""},
        {"FE FE E0 94 0F FD", ""},
        {"FE FE E0 94 11 FD", ""},
    });
}

// Each byte counts as high nibble times ten plus low nibble, and each further byte multiplies the
// total so far by 100. So 01 20 is 120, 00 1F is 10 + 15 = 25, and 0A 0F is 1015, clamped to 255.
// Three bytes work too: 01 00 00 is 10 000, clamped, while 00 01 00 is 100. The meter number is
// printed in decimal, so 11 on the line appears as 17.
TEST(CivDecoder, MetersAndLevelsReadAsClampedNumbers) {
    expect_all({
        {"FE FE E0 94 15 02 01 20 FD", "Meter 2 120"},
        {"FE FE E0 94 15 11 02 55 FD", "Meter 17 255"},
        {"FE FE E0 94 15 12 03 00 FD", "Meter 18 255"},  // clamped
        {"FE FE E0 94 15 13 99 FD", "Meter 19 99"},      // single byte: its two digits
        {"FE FE E0 94 15 14 FD", ""},                    // too short for a meter row
        {"FE FE E0 94 15 02 01 00 00 FD", "Meter 2 255"},
        {"FE FE E0 94 15 02 00 01 00 FD", "Meter 2 100"},
        {"FE FE E0 94 15 02 0A 0F FD", "Meter 2 255"},   // nibbles above 9 are taken as they are
        {"FE FE E0 94 15 02 00 1F FD", "Meter 2 25"},
        {"FE FE E0 94 14 01 02 55 FD", "AfGain 255"},
        {"FE FE E0 94 14 02 01 28 FD", "RfGain 128"},
        {"FE FE E0 94 14 03 00 00 FD", "Squelch 0"},
        {"FE FE E0 94 14 0A 00 50 FD", "RfPower 50"},
        {"FE FE E0 94 14 0B 01 00 FD", "MicGain 100"},
        {"FE FE E0 94 14 0E 00 07 FD", "CompLevel 7"},
        {"FE FE E0 94 14 15 02 00 FD", "MonitorLevel 200"},
        {"FE FE E0 94 14 0D 01 00 FD", ""},
        {"FE FE E0 94 14 01 FD", ""},
    });
}

// A USB level is recognised by all three bytes after 1A. Changing any one of them, as in 05 00 61,
// 05 01 60 or 06 00 60, gives no event, so another menu setting can't pass for a level. The value
// needs both of its bytes.
TEST(CivDecoder, PreampAgcAndUsbLevels) {
    expect_all({
        {"FE FE E0 94 16 02 01 FD", "Preamp 1"},
        {"FE FE E0 94 16 02 07 FD", "Preamp 7"},  // as received
        {"FE FE E0 94 16 12 03 FD", "Agc 3"},
        {"FE FE E0 94 16 22 01 FD", ""},
        {"FE FE E0 94 16 02 FD", ""},
        {"FE FE E0 94 1A 05 00 60 01 28 FD", "UsbRxLevel 128"},
        {"FE FE E0 94 1A 05 00 65 02 55 FD", "UsbTxLevel 255"},
        {"FE FE E0 94 1A 05 00 61 01 28 FD", ""},
        {"FE FE E0 94 1A 05 01 60 01 28 FD", ""},
        {"FE FE E0 94 1A 06 00 60 01 28 FD", ""},
        {"FE FE E0 94 1A 05 00 60 01 FD", ""},  // ten bytes: too short
    });
}

// Break-in is checked against its known values, so 03 is dropped, unlike a preamp value, which
// passes through as received.
TEST(CivDecoder, TheKeyersSpeedAndBreakIn) {
    expect_all({
        {"FE FE E0 94 14 0C 00 84 FD", "KeyerSpeed 84"},
        {"FE FE E0 94 14 0C 02 55 FD", "KeyerSpeed 255"},
        {"FE FE E0 94 16 47 00 FD", "BreakIn 0"},
        {"FE FE E0 94 16 47 02 FD", "BreakIn 2"},
        {"FE FE E0 94 16 47 03 FD", ""},  // no such break-in
        {"FE FE E0 94 16 47 FD", ""},
    });
}

TEST(CivDecoder, TransmitStateAndTuner) {
    expect_all({
        {"FE FE E0 94 1C 01 01 FD", "Tuner on"},
        {"FE FE E0 94 1C 01 02 FD", "Tuner off"},  // tuning in progress still reads off
        {"FE FE E0 94 1C 02 01 FD", ""},
        {"FE FE E0 94 1C 00 FD", ""},
    });
}

// The flag follows what the transceiver reports, not just the SetPtt commands executed. The same
// LinkFlags goes through both calls so that the second has something to clear.
TEST(CivDecoder, TransmitStateReplySetsTheWorkersTransmitFlag) {
    LinkFlags flags;
    EXPECT_EQ(decoded("FE FE E0 94 1C 00 01 FD", flags), "Tx on");
    EXPECT_TRUE(flags.transmitting);
    EXPECT_EQ(decoded("FE FE E0 94 1C 00 00 FD", flags), "Tx off");
    EXPECT_FALSE(flags.transmitting);
}

// With fresh flags no question is open, so the refusal FA is as silent as the acceptance FB. The
// pending-question cases are tested further down.
TEST(CivDecoder, AnswersAndUnknownCommandsGiveNothing) {
    expect_all({
        {"FE FE E0 94 FB FD", ""},
        {"FE FE E0 94 FA FD", ""},
        {"FE FE E0 94 25 00 00 40 07 07 00 FD", ""},  // the selected VFO: read through 03 instead
        {"FE FE E0 94 26 00 01 00 02 FD", ""},
        {"FE FE E0 94 27 00 00 FD", ""},
        {"FE FE E0 94 27 11 01 FD", ""},  // the sweeps' output: ours to set, never read
    });
}

TEST(CivDecoder, TheRadiosOwnScopeOnOrOff) {
    expect_all({
        {"FE FE E0 94 27 10 01 FD", "ScopeOn on"},
        {"FE FE E0 94 27 10 00 FD", "ScopeOn off"},
        {"FE FE E0 94 27 10 FD", ""},
    });
}

// The 01 after the command byte picks the VFO not selected; 00 there gives no event. What follows
// is read as for the selected one: five decimal pairs with the same lower limit, or mode, data and
// filter in that order.
TEST(CivDecoder, TheVfoNotSelected) {
    expect_all({
        {"FE FE E0 94 25 01 00 40 07 07 00 FD", "OtherFrequency 7074000"},
        {"FE FE E0 94 25 01 99 99 02 00 00 FD", ""},  // 29 999 Hz
        {"FE FE E0 94 25 01 00 40 07 07 FD", ""},     // one byte short
        {"FE FE E0 94 26 01 03 00 02 FD", "OtherMode 3 filter 2 data off"},
        {"FE FE E0 94 26 01 01 01 01 FD", "OtherMode 1 filter 1 data on"},
        {"FE FE E0 94 26 01 04 00 01 FD", ""},  // RTTY: no mode of the program's
    });
}

// A refusal answers the frame written last that could get one: only a frame reaching the other
// VFO makes it a sign of older firmware, and an answer of any kind settles the question.
TEST(CivDecoder, ARefusalOfAFrameReachingTheOtherVfoMeansTheRadioLacksThem) {
    // The commands in written are applied in order, so the last one decides what the answer is
    // taken to refer to.
    const struct {
        const char* name;
        std::vector<LinkCommand> written;
        const char* answer;
        const char* event;
    } cases[] = {
        {"set other frequency refused", {SetOtherFrequency{7'000'000}}, "FE FE E0 94 FA FD", "OtherVfoRefused"},
        {"set other mode refused", {SetOtherMode{ic7300::Mode::usb, false, 2}}, "FE FE E0 94 FA FD", "OtherVfoRefused"},
        {"a command written since", {SetOtherFrequency{7'000'000}, SetFrequency{7'000'000}}, "FE FE E0 94 FA FD", ""},
        {"accepted", {SetOtherFrequency{7'000'000}}, "FE FE E0 94 FB FD", ""},
        {"another command refused", {SetFrequency{7'000'000}}, "FE FE E0 94 FA FD", ""},
    };
    for (const auto& c : cases) {
        // Fresh flags for each case, since other_vfo_refused and any open question would otherwise
        // carry over into the next one.
        LinkFlags flags;
        for (const LinkCommand& command : c.written) civ::apply_command_to_flags(command, flags);
        EXPECT_EQ(decoded(c.answer, flags), c.event) << c.name;
        // The conversion to std::string makes this a comparison of text; two const char* would
        // compare addresses. OtherVfoRefused is the one event in the table, so a non-empty text
        // means the flag must be set.
        EXPECT_EQ(flags.other_vfo_refused, std::string(c.event) != "") << c.name;
        // The first answer closed the question, whether it was FA or FB. Without that, a later
        // refusal of some unrelated frame would be blamed on the other VFO.
        EXPECT_EQ(decoded("FE FE E0 94 FA FD", flags), "") << c.name << ": a second refusal is not its answer";
    }
    // Text for the keyer opens a question of its own, with its own event. It closes the same way:
    // one FA or FB uses it up.
    LinkFlags keyed;
    civ::apply_command_to_flags(SendCw{"CQ"}, keyed);
    EXPECT_EQ(decoded("FE FE E0 94 FA FD", keyed), "CwRefused") << "the keyer's text refused";
    EXPECT_EQ(decoded("FE FE E0 94 FA FD", keyed), "");
    civ::apply_command_to_flags(SendCw{"CQ"}, keyed);
    EXPECT_EQ(decoded("FE FE E0 94 FB FD", keyed), "");
    EXPECT_EQ(decoded("FE FE E0 94 FA FD", keyed), "") << "accepted, then something else refused";
    LinkFlags polled;
    // Set by hand because no LinkCommand stands for this read. The reply carrying the frequency
    // settles the question just as FB does, so the refusal after it gives nothing.
    polled.other_vfo_asked = true;  // a read of the other VFO written
    EXPECT_EQ(decoded("FE FE E0 94 25 01 00 40 07 07 00 FD", polled), "OtherFrequency 7074000");
    EXPECT_EQ(decoded("FE FE E0 94 FA FD", polled), "");
}

}  // namespace
